#pragma once
// The start screen that starts the level on a touch anywhere: in a frame in which the level
// has not been started since the screen was last enabled, the screen is shown (interactable)
// and the primary pointer (the first touch, or the left mouse button) is held down, the level
// starts. Holding the pointer over many frames starts it once. A screen that is not
// interactable (hidden, or not yet shown for a loaded level) ignores the pointer, and only a
// press that began while the screen was interactable starts the level: a touch while a level
// is still loading (the first one, or the next after a quick double tap on an end screen's
// button) cannot start it; the finger must be lifted and put down again.

#include "level/views/ohc_start_level_view_base.h"

class OhcStartLevelView : public OhcStartLevelViewBase {
 public:
  virtual bool IsInvokedStartLevel() const { return isInvokedStartLevel_; }

  // Clears IsInvokedStartLevel.
  void OnEnable() override;
  void Update() override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcStartLevelViewBase>();
  }

 protected:
  virtual void SetIsInvokedStartLevel(bool value) { isInvokedStartLevel_ = value; }
  void StartLevel() override;

 private:
  bool PrimaryPointerHeld() const;
  bool PrimaryPointerPressed() const;  // went down in this frame

  bool isInvokedStartLevel_ = false;
  bool pressBeganWhileInteractable_ = false;
};
