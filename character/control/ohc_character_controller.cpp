/*
 * Resolves a character's three collaborators on demand: each getter returns its cached reference
 * or searches from the owner and keeps what it finds, while the setters replace the cache. Start
 * needs only the animation controller, so it leaves the other two unsearched until something asks
 * for them.
 */
#include "character/control/ohc_character_controller.h"

#include "character/control/ohc_collaborator_lookup.h"

IOhcCharacterAnimationController* OhcCharacterController::AnimationController() {
  return OhcCachedCollaborator(animationController, Owner());
}

void OhcCharacterController::SetAnimationController(IOhcCharacterAnimationController* value) {
  // Null empties the reference, so the next AnimationController() searches again rather than
  // returning null outright.
  animationController = OhcCollaboratorRef(value);
}

IOhcCharacterInputController* OhcCharacterController::InputController() {
  return OhcCachedCollaborator(inputController, Owner());
}

void OhcCharacterController::SetInputController(IOhcCharacterInputController* value) {
  inputController = OhcCollaboratorRef(value);
}

IOhcCharacterMovementController* OhcCharacterController::MovementController() {
  return OhcCachedCollaborator(movementController, Owner());
}

void OhcCharacterController::SetMovementController(IOhcCharacterMovementController* value) {
  movementController = OhcCollaboratorRef(value);
}

void OhcCharacterController::Start() {
  if (IOhcCharacterAnimationController* animation = AnimationController())
    animation->Initialize();
  else
    noAnimation_.Warn(*this, "The character controller finds no animation controller");
}
