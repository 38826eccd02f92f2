#pragma once
// The start screen that starts the level on a touch anywhere: in a frame in which the level
// has not been started since the screen was last enabled, the screen is shown (interactable)
// and the primary pointer (the first touch, or the left mouse button) is held down, the level
// starts. Holding the pointer over many frames starts it once. A screen that is not
// interactable (hidden, or not yet shown for a loaded level) ignores the pointer, so a touch
// while the first level is still loading cannot start a level that is not there yet.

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

  bool isInvokedStartLevel_ = false;
};
