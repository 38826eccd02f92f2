#pragma once
// Example: the game's side of the detour controller. Its real target is the coin; DemoHoppingCoin moves the
// coin away whenever an agent comes near, so the chase goes on with its detours.
//
//   {"type": "DemoCoinChase", "coin": {"ref": "coin"}}

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "kit/ai/orv_move_target_without_notice_ai_target_controller_base.h"

class DemoCoinChase : public OrvMoveTargetWithoutNoticeAITargetControllerBase {
 public:
  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvMoveTargetWithoutNoticeAITargetControllerBase>().Field("coin", &DemoCoinChase::coin);
  }

  engine::Ref<engine::SceneObject> coin;

 protected:
  engine::Transform* GetCurrentTarget() override { return coin ? &coin->GetTransform() : nullptr; }
};

// Example: a coin that hops to a random spot of the floor (at least `minimumHop` units away) as soon as an
// agent comes within `radius` of it on the ground plane.
//
//   {"type": "DemoHoppingCoin", "radius": 1.0, "areaHalfSize": [4.5, 7]}
class DemoHoppingCoin : public engine::Component {
 public:
  void Update() override;

  int Hops() const { return hops_; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("radius", &DemoHoppingCoin::radius)
        .Field("minimumHop", &DemoHoppingCoin::minimumHop)
        .Field("areaHalfSize", &DemoHoppingCoin::areaHalfSize);
  }

  float radius = 1.0f;
  float minimumHop = 4.0f;
  engine::Vec2 areaHalfSize{4.5f, 7.0f};

 private:
  int hops_ = 0;
};
