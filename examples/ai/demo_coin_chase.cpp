/*
 * Watches the coin's ground distance to the agents and, when one is too close, draws random floor
 * positions until one is far enough away. The coin's height is kept.
 */
#include "examples/ai/demo_coin_chase.h"

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "examples/ai/demo_ai_agent.h"

void DemoHoppingCoin::Update() {
  engine::Transform& self = GetTransform();
  const engine::Vec3 here = self.Position();
  bool near = false;
  for (DemoAiAgent* agent : App().FindObjectsOfType<DemoAiAgent>()) {
    near |= OrvAITargetControllerBase::HorizontalDistance(agent->GetTransform().Position(), here) < radius;
  }
  if (!near) return;
  engine::Random& rng = App().Rng();
  engine::Vec3 next = here;
  // The cap matters because minimumHop may be out of reach: from the centre of the default floor
  // the farthest corner is about 8.3 units away, so a minimumHop of 9 would never be met.
  for (int tries = 0; tries < 16; ++tries) {  // a spot far enough away; the last draw otherwise
    next = engine::Vec3(rng.Range(-areaHalfSize.x, areaHalfSize.x), here.y, rng.Range(-areaHalfSize.y, areaHalfSize.y));
    if (OrvAITargetControllerBase::HorizontalDistance(next, here) >= minimumHop) break;
  }
  self.SetPosition(next);
  ++hops_;
}
