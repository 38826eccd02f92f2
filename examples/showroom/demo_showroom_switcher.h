#pragma once
// Example: shows one model of a showroom at a time. `Next` (a button's onClick) moves on to the next model
// of `models`: the camera follower and the line setter take it as their target, only its drag rotation
// stays on, and `nameLabel` shows its object's name. Before the first frame it shows the first model.
//
//   {"type": "DemoShowroomSwitcher", "models": [{"ref": "robot"}, {"ref": "rocket"}],
//    "follow": {"ref": "camera"}, "line": {"ref": "spot"}, "nameLabel": {"ref": "name"}}

#include <vector>

#include "character/camera/ohc_line_points_setter.h"
#include "character/camera/ohc_smooth_camera_follow.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"

class DemoShowroomSwitcher : public engine::Component {
 public:
  DemoShowroomSwitcher() { SetUsesFrameHooks(false); }

  void Start() override { Show(0); }
  void Next() { Show(current_ + 1); }
  int Current() const { return current_; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("models", &DemoShowroomSwitcher::models)
        .Field("follow", &DemoShowroomSwitcher::follow)
        .Field("line", &DemoShowroomSwitcher::line)
        .Field("nameLabel", &DemoShowroomSwitcher::nameLabel)
        .Operation("Next", &DemoShowroomSwitcher::Next);
  }

  std::vector<engine::Ref<engine::SceneObject>> models;
  engine::Ref<OhcSmoothCameraFollow> follow;
  engine::Ref<OhcLinePointsSetter> line;
  engine::Ref<engine::TextLabel> nameLabel;

 private:
  void Show(int index);
  int current_ = 0;
};
