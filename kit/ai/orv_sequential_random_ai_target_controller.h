#pragma once
// A random target controller that draws the target points like cards from a bag: each active point of the
// scene once, in random order, before any comes again. When the bag is empty it is refilled with the active
// points of the scene at that moment, so the last point of one round can be the first of the next.
//
//   {"type": "OrvSequentialRandomAITargetController"}

#include "kit/ai/orv_random_ai_target_controller.h"

class OrvSequentialRandomAITargetController : public OrvRandomAITargetController {
 public:
  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvRandomAITargetController>();
  }

 protected:
  engine::Transform* WhenSetNewRandomTarget() override;
};
