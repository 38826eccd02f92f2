/*
 * Throws balls at a target and counts those that arrive. CupThrower gets its ball from the dropper
 * and only adds the launch velocity. CupCounter works apart from it, on trigger entries, and skips
 * objects without a Rigidbody.
 */
#include "examples/draw_ramp/cup_thrower.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/ext/orv_rigidbody_ext.h"

void CupThrower::Throw() {
  if (!dropper || !target) {
    App().GetLog().Error("CupThrower needs a ball dropper and a target", this);
    return;
  }
  engine::SceneObject& ball = dropper->MakeBall(GetTransform().Position());
  if (auto* body = ball.GetComponent<engine::Rigidbody>())
    OrvRigidbodyExt::ThrowAt(*body, target->GetTransform().Position(), angle);
}

void CupCounter::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& ball = other.Owner();
  if (!ball.GetComponent<engine::Rigidbody>()) return;
  // Dropping the references to destroyed balls first keeps seen_ from growing for as long as the
  // scene runs.
  std::erase_if(seen_, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
  if (std::any_of(seen_.begin(), seen_.end(), [&](const auto& r) { return r.Get() == &ball; })) return;
  seen_.emplace_back(&ball);
  ++count_;
  Show();
}

void CupCounter::Show() {
  if (!label) return;
  std::string text = format;
  // Only the first {0} is replaced; a format without one is shown unchanged.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(count_));
  label->SetText(text);
}
