/*
 * Turns the container in a straight line through Euler angles towards its release angles, started
 * by the level start or by RotateToRelease. On arrival it stops and has each set detach and
 * activate its balls.
 */
#include "gameplay/sources/container.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/ball/pinball.h"
#include "level/events/ohc_level_events.h"

void PinballContainer::ReleaseBalls() {
  // The loop walks a local list because SetParent takes children away from this transform.
  std::vector<engine::Transform*> children = GetTransform().Children();
  for (engine::Transform* child : children) {
    auto* ball = child->Owner().GetComponent<Pinball>();
    if (!ball) continue;
    child->SetParent(nullptr, true);
    ball->ActivateBall();
    if (auto* body = child->Owner().GetComponent<engine::Rigidbody>()) body->WakeUp();
  }
}

void Container::Awake() {
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnStart>().Subscribe(
      [this](const OhcLevelEvents::OnStart&) { isRotating = true; }));
}

void Container::Update() {
  if (!isRotating) return;
  const engine::Vec3 toTarget = eulerAnglesToReleaseBalls - localEulerAngles;
  const float distance = glm::length(toTarget);
  const float step = rotationSpeed * static_cast<float>(App().GetTime().deltaTime);
  // The last step lands exactly on the target instead of passing it: at 180 degrees per second and
  // 0.02 s frames a step is 3.6, so 70 degrees takes 20 frames. Taking the target when the
  // distance is 0 also avoids dividing by it.
  localEulerAngles = distance <= step ? eulerAnglesToReleaseBalls : localEulerAngles + toTarget / distance * step;
  GetTransform().SetLocalRotation(engine::Euler(localEulerAngles));
  const engine::Vec3 d = localEulerAngles - eulerAnglesToReleaseBalls;
  if (glm::dot(d, d) < 1e-10f) {
    // Stopping here makes one turn release the sets once.
    isRotating = false;
    for (auto& set : pinballSets)
      if (PinballContainer* s = set.Get()) s->ReleaseBalls();
  }
}
