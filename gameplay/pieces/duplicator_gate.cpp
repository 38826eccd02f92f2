/*
 * Duplicates balls on trigger entry and remembers both originals and copies, so that neither is
 * multiplied again by this gate.
 */
#include "gameplay/pieces/duplicator_gate.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "gameplay/ball/pinball.h"

bool DuplicatorGate::Seen(const engine::SceneObject& ball) {
  // References to objects that are gone are dropped first, which keeps the list from growing with
  // dead balls.
  std::erase_if(seen_, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
  return std::any_of(seen_.begin(), seen_.end(), [&](const auto& r) { return r.Get() == &ball; });
}

void DuplicatorGate::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& object = other.Owner();
  auto* ball = object.GetComponent<Pinball>();
  // Parked balls wait; balls on their way out and balls this gate has already seen pass.
  if (!ball || !ball->Enabled() || object.IsDestroyRequested() || Seen(object)) return;
  // Recorded even when copies is 0 or less.
  seen_.emplace_back(&object);
  ++duplicated_;
  for (int i = 0; i < copies; ++i)
    if (Pinball* copy = ball->Duplicate()) seen_.emplace_back(&copy->Owner());
}
