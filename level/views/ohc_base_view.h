#pragma once
// A UI panel that fades its UI group in or out over 0.25 seconds of real time. Show activates
// the panel's object, makes the group interactable and fades it to 1, blocking input once the
// fade is done; Hide makes it non-interactable, fades it to 0, then lets input through and
// deactivates the object. A Show does not cancel a Hide that is still fading, nor the reverse:
// each fade finishes with its own completion step.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_group.h"

class OhcBaseView : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.25f;

  virtual void Hide();
  virtual void Show();
  // Activates or deactivates the view's own object, when the view may do so.
  virtual void ChangeVisibilitySelf(bool value);

  template <class B>
  static void Reflect(B& t) {
    t.Field("canvasGroup", &OhcBaseView::canvasGroup);
  }

 protected:
  // Whether the view may activate and deactivate its own scene object (true unless changed).
  virtual bool CanChangeVisibilitySelf() const { return canChangeVisibilitySelf_; }
  virtual void SetCanChangeVisibilitySelf(bool value) { canChangeVisibilitySelf_ = value; }
  // The group the fades drive: the one set in the scene, else the one on this object (added
  // when there is none), kept from then on.
  virtual engine::UiGroup& CanvasGroup();

  engine::Ref<engine::UiGroup> canvasGroup;

 private:
  bool canChangeVisibilitySelf_ = true;
};
