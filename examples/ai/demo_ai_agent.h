#pragma once
// Example: an agent that walks on the ground plane toward what its target controller names. Before its first
// frame it initialises the controller with its own transform and asks for a first target; every frame it
// walks toward TargetPosition at `speed` units a second (keeping its height, staying within `areaHalfSize`
// of the origin on x and z) and, with `nextWhenReached`, asks for the next target once it is reached. A line
// drawer given as `line` shows where it heads, after every frame.
//
//   {"type": "DemoAiAgent", "controller": {"ref": "agent", "component": "OrvRandomAITargetController"},
//    "speed": 3, "line": {"ref": "agentLine"}}

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/line_renderer.h"
#include "kit/ai/orv_ai_target_controller_base.h"

class DemoAiAgent : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // How many targets it has reached.
  int Reached() const { return reached_; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("controller", &DemoAiAgent::controller)
        .Field("speed", &DemoAiAgent::speed)
        .Field("stoppingDistance", &DemoAiAgent::stoppingDistance)
        .Field("nextWhenReached", &DemoAiAgent::nextWhenReached)
        .Field("areaHalfSize", &DemoAiAgent::areaHalfSize)
        .Field("line", &DemoAiAgent::line);
  }

  engine::Ref<OrvAITargetControllerBase> controller;
  float speed = 3.0f;
  float stoppingDistance = 0.3f;
  bool nextWhenReached = true;
  engine::Vec2 areaHalfSize{5.0f, 8.0f};
  engine::Ref<engine::LineRenderer> line;

 private:
  int reached_ = 0;
  bool warned_ = false;
};
