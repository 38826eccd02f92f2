#pragma once
// A container that tips over after the level starts and, at its release angle, frees the
// balls of every set it holds. A PinballContainer is one set: an object whose direct
// children are parked balls, carried along while parked.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reactive/subscription.h"

class PinballContainer : public engine::Component {
 public:
  // Frees every direct child that is a ball: it becomes a top-level object where it is,
  // is activated and woken.
  void ReleaseBalls();

  template <class B>
  static void Reflect(B& t) {
    t.Operation("ReleaseBalls", &PinballContainer::ReleaseBalls);
  }
};

class Container : public engine::Component {
 public:
  std::vector<engine::Ref<PinballContainer>> pinballSets;
  engine::Vec3 eulerAnglesToReleaseBalls{70.0f, 0.0f, 0.0f};
  float rotationSpeed = 180.0f;  // degrees per second

  void RotateToRelease() { isRotating = true; }
  bool IsRotating() const { return isRotating; }
  const engine::Vec3& LocalEulerAngles() const { return localEulerAngles; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override { disposables.Dispose(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("pinballSets", &Container::pinballSets)
        .Field("eulerAnglesToReleaseBalls", &Container::eulerAnglesToReleaseBalls)
        .Field("rotationSpeed", &Container::rotationSpeed)
        .Operation("RotateToRelease", &Container::RotateToRelease);
  }

 protected:
  bool isRotating = false;
  engine::SubscriptionBag disposables;
  engine::Vec3 localEulerAngles{0.0f};  // tracked here, starting at 0 whatever the placement
};
