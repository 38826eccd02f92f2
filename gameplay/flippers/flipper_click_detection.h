#pragma once
// Turns each new touch into a swing of the flipper nearest to it on screen (or of all).

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class Flipper;

class FlipperClickDetection : public engine::Component {
 public:
  float FlipperClickRadiusToScreenHeightRatio = 0.2f;  // 0 to 1
  bool flipAll = false;

  void Awake() override;
  // New touches are handled at the first of these each frame: in the frame's first physics
  // step when there is one, so a tap drives its flipper within one step.
  void FixedUpdate() override { HandleNewTouches(); }
  void Update() override { HandleNewTouches(); }

  // screen position in pixels (origin bottom-left), depth 0
  void Flip(const engine::Vec3& position);
  Flipper* GetNearestFlipperToScreenPosition(const engine::Vec3& screenPosition) const;
  float ScreenDistanceToWorldPosition(const engine::Vec3& screenPosition, const engine::Vec3& worldPosition) const;
  const std::vector<engine::Ref<Flipper>>& Flippers() const { return flippers; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("FlipperClickRadiusToScreenHeightRatio", &FlipperClickDetection::FlipperClickRadiusToScreenHeightRatio)
        .Field("flipAll", &FlipperClickDetection::flipAll);
  }

 protected:
  std::vector<engine::Ref<Flipper>> flippers;

 private:
  void HandleNewTouches();
  int64_t handledFrame_ = -1;
};
