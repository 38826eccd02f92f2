#pragma once
// Example: a button's target that fades a UI group out when it is visible and back in when it is not.
//
//   {"type": "DemoAlphaToggle", "group": {"ref": "panel"}, "duration": 0.4}
//   "onClick": [{"target": "toggle", "component": "DemoAlphaToggle", "operation": "Toggle"}]

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_group.h"

class DemoAlphaToggle : public engine::Component {
 public:
  DemoAlphaToggle() { SetUsesFrameHooks(false); }

  // Fades the group to 0 when it is visible or fading in, else to 1; a fade under way is turned around.
  void Toggle();

  template <class B>
  static void Reflect(B& t) {
    t.Field("group", &DemoAlphaToggle::group)
        .Field("duration", &DemoAlphaToggle::duration)
        .Operation("Toggle", &DemoAlphaToggle::Toggle);
  }

 private:
  engine::Ref<engine::UiGroup> group;
  float duration = 0.4f;
  bool shown_ = true;
  engine::TweenHandle fade_;
};
