/*
 * Turns axis values into a move animation, a step and a turn. Move() gathers the axes by steer
 * mode and the one-axis form adds a zero; both end in the two-axis Move, which checks settings,
 * animation controller, death and finite axes before it changes anything.
 */
#include "character/control/ohc_character_movement_controller.h"

#include <cmath>

#include "character/control/ohc_collaborator_lookup.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"

IOhcCharacterAnimationController* OhcCharacterMovementController::AnimationController() {
  return OhcCachedCollaborator(animationController, Owner());
}

void OhcCharacterMovementController::SetAnimationController(IOhcCharacterAnimationController* value) {
  animationController = OhcCollaboratorRef(value);
}

IOhcCharacterInputController* OhcCharacterMovementController::InputController() {
  return OhcCachedCollaborator(inputController, Owner());
}

void OhcCharacterMovementController::SetInputController(IOhcCharacterInputController* value) {
  inputController = OhcCollaboratorRef(value);
}

void OhcCharacterMovementController::Move() {
  OhcCharacterMovementSettings* s = Settings();
  if (!s) return noSettings_.Warn(*this, "The character movement controller has no movement settings");
  const OhcSteerMode mode = s->SteerMode();
  // Tested before the input lookup, so this mode needs no input controller and gives no warning
  // about one.
  if (mode == OhcSteerMode::Vertical) return;
  IOhcCharacterInputController* input = InputController();
  if (!input) return noInput_.Warn(*this, "The character movement controller finds no input controller");
  if (mode == OhcSteerMode::Horizontal) {
    Move(input->HorizontalAxisValue());
  } else {
    // Read into a local first, because C++ leaves the order of evaluating two arguments open.
    const float h = input->HorizontalAxisValue();
    Move(h, input->VerticalAxisValue());
  }
}

void OhcCharacterMovementController::Move(float horizontalAxisValue) { Move(horizontalAxisValue, 0.0f); }

void OhcCharacterMovementController::Move(float horizontalAxisValue, float verticalAxisValue) {
  OhcCharacterMovementSettings* s = Settings();
  if (!s) return noSettings_.Warn(*this, "The character movement controller has no movement settings");
  IOhcCharacterAnimationController* animation = AnimationController();
  if (!animation) return noAnimation_.Warn(*this, "The character movement controller finds no animation controller");
  if (animation->IsDeath()) return;
  // An axis that is not a number moves nothing rather than spoiling the transform.
  if (!std::isfinite(horizontalAxisValue) || !std::isfinite(verticalAxisValue)) return;
  animation->Move(s->AnimationSpeed());
  const float dt = static_cast<float>(App().GetTime().Delta());
  engine::Transform& t = Owner().GetTransform();
  // Only an exact zero stands for full speed: with speed 7 and a 0.02 s frame, v = 0 steps 0.14
  // units forward, v = 0.5 steps 0.07 and v = -0.5 steps 0.07 back.
  const float forward = verticalAxisValue == 0.0f ? 1.0f : verticalAxisValue;
  t.Translate(t.Forward() * (forward * s->Speed() * dt));
  // Turning after the step means this frame still moves along the old heading. At h = 0.5,
  // rotationSpeed 100 and 0.02 s the turn is 1 degree.
  t.Rotate(engine::Vec3(0.0f, s->RotationSpeed() * horizontalAxisValue * dt, 0.0f));
}
