#pragma once
// Throws a ball from its own position into a cup: the ball comes from the scene's ball dropper
// (so it is cleared like the others) and gets the launch velocity of OrvRigidbodyExt::ThrowAt
// toward `target` at `angle` degrees. A button calls Throw.
//
//   {"type": "CupThrower", "dropper": {"ref": "dropper", "component": "BallDropper"},
//    "target": {"ref": "cup"}, "angle": 55}

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"
#include "examples/draw_ramp/ball_dropper.h"

class CupThrower : public engine::Component {
 public:
  engine::Ref<BallDropper> dropper;
  engine::Ref<engine::SceneObject> target;  // aimed at its world position
  float angle = 55.0f;                      // degrees above the horizontal

  template <class B>
  static void Reflect(B& t) {
    t.Field("dropper", &CupThrower::dropper)
        .Field("target", &CupThrower::target)
        .Field("angle", &CupThrower::angle)
        .Operation("Throw", &CupThrower::Throw);
  }

  // Makes a ball here and throws it at the target; an error is logged when it cannot.
  void Throw();

  CupThrower() { SetUsesFrameHooks(false); }
};

// Counts the balls that fall into its trigger (each ball once) and shows the count on `label`.
//
//   {"type": "CupCounter", "label": {"ref": "score", "component": "TextLabel"}}
class CupCounter : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> label;
  std::string format = "In the cup: {0}";  // {0} is the count

  template <class B>
  static void Reflect(B& t) {
    t.Field("label", &CupCounter::label).Field("format", &CupCounter::format);
  }

  int Count() const { return count_; }

  CupCounter() { SetUsesFrameHooks(false); }
  void Start() override { Show(); }
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Show();
  std::vector<engine::Ref<engine::SceneObject>> seen_;  // each ball counts once
  int count_ = 0;
};
