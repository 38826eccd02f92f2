#pragma once
// What a computer-controlled agent asks of its target controller: where to head next. The controller only
// keeps `Target` and `TargetPosition`; whoever moves the agent reads `TargetPosition`.
//
//   controller.Initialize(&agent.GetTransform());
//   controller.GoToNext();
//   ... each frame: move toward controller.TargetPosition();
//   if (controller.IsReachedToTargetPosition(0.5f)) controller.GoToNext();

#include "engine/core/transform.h"
#include "engine/math/math.h"

class IOrvAITargetController {
 public:
  virtual ~IOrvAITargetController() = default;

  // The agent's transform, given by Initialize; null before.
  virtual engine::Transform* Owner() const = 0;
  // The object being headed for; null when there is none (or it was destroyed).
  virtual engine::Transform* Target() const = 0;
  // The point being headed for: the target's position when it was chosen, or any point given.
  virtual engine::Vec3 TargetPosition() const = 0;

  virtual void Initialize(engine::Transform* owner) = 0;
  // Heads again for the current target; gives it back (null without one).
  virtual engine::Transform* GoToLast() = 0;
  // Chooses a new target and gives it back (null when there is none, or when it is chosen later).
  virtual engine::Transform* GoToNext() = 0;
  virtual void GoToPosition(const engine::Vec3& position) = 0;
  // Whether the owner stands nearer than stoppingDistance to where it heads, on the ground plane (x, z).
  virtual bool IsReachedToTargetPosition(float stoppingDistance) = 0;
};
