/*
 * Collects the tagged flippers once in Awake, then routes each touch that has just begun to Flip,
 * which swings all of them or the nearest one within a pixel radius. Flippers that appear later
 * are not in the list. The flipper itself still refuses a swing when it is away from rest.
 */
#include "gameplay/flippers/flipper_click_detection.h"

#include <algorithm>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "gameplay/flippers/flipper.h"

void FlipperClickDetection::Awake() {
  FlipperClickRadiusToScreenHeightRatio = std::clamp(FlipperClickRadiusToScreenHeightRatio, 0.0f, 1.0f);
  for (engine::SceneObject* obj : App().FindObjectsWithTag(Flipper::kTag))
    if (auto* f = obj->GetComponent<Flipper>()) flippers.emplace_back(f);
}

void FlipperClickDetection::HandleNewTouches() {
  const int64_t frame = App().GetTime().frameCount;
  // FixedUpdate may run several times in a frame and Update follows, so without this check one
  // touch would be handled repeatedly.
  if (frame == handledFrame_) return;
  handledFrame_ = frame;
  for (const engine::Touch& touch : engine::Input::Of(App()).Touches())
    if (touch.phase == engine::TouchPhase::Began) Flip(engine::Vec3(touch.position.x, touch.position.y, 0.0f));
}

void FlipperClickDetection::Flip(const engine::Vec3& position) {
  if (flipAll) {
    for (auto& f : flippers)
      if (Flipper* flipper = f.Get()) flipper->Flip();
    return;
  }
  if (Flipper* nearest = GetNearestFlipperToScreenPosition(position)) nearest->Flip();
}

Flipper* FlipperClickDetection::GetNearestFlipperToScreenPosition(const engine::Vec3& screenPosition) const {
  Flipper* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  // A share of the screen height keeps the reach alike across resolutions: 0.2 of 960 pixels gives
  // 192.
  const float radius =
      FlipperClickRadiusToScreenHeightRatio * static_cast<float>(engine::Input::Of(App()).ScreenHeight());
  for (const auto& f : flippers) {
    Flipper* flipper = f.Get();
    if (!flipper) continue;
    const float d = ScreenDistanceToWorldPosition(screenPosition, flipper->GetTransform().Position());
    // Both tests are strict: at equal distance the earlier flipper in the list wins, and a radius
    // of 0 selects none. The infinite distance returned without a camera fails here too.
    if (d < bestDistance && d < radius) {
      best = flipper;
      bestDistance = d;
    }
  }
  return best;
}

float FlipperClickDetection::ScreenDistanceToWorldPosition(const engine::Vec3& screenPosition,
                                                           const engine::Vec3& worldPosition) const {
  const engine::Camera* camera = engine::Camera::Main(App());
  if (!camera) return std::numeric_limits<float>::infinity();  // nothing can be tapped without a view
  const engine::Vec3 projected = camera->WorldToScreenPoint(worldPosition);
  // Depth is dropped, so only the distance on screen counts.
  return glm::length(engine::Vec2(screenPosition.x - projected.x, screenPosition.y - projected.y));
}
