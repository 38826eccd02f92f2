/*
 * Turns calls such as play or stop into writes on an animator: the settings are resolved first,
 * then the animator, and a float or a trigger is set by the hash the settings hold. The Play calls
 * go through StopMovement and then FireTrigger, so the move speed is zero before the trigger
 * fires. Either lookup can come back null, and then the write is skipped.
 */
#include "character/control/ohc_character_animation_controller.h"

#include "engine/core/scene_object.h"

// A failed search stores nothing, so an animator added later is found by the next call.
engine::Animator* OhcCharacterAnimationController::Animator() {
  if (engine::Animator* cached = anim.Get()) return cached;
  engine::Animator* found = Owner().GetComponent<engine::Animator>();
  if (!found) found = Owner().GetComponentInChildren<engine::Animator>();
  if (found) anim = engine::Ref<engine::Animator>(found);
  return found;
}

engine::Animator* OhcCharacterAnimationController::DrivenAnimator() {
  engine::Animator* animator = Animator();
  if (!animator) noAnimator_.Warn(*this, "The character animation controller finds no animator");
  return animator;
}

OhcCharacterAnimationParameterSettings* OhcCharacterAnimationController::Settings() {
  OhcCharacterAnimationParameterSettings* settings = ParameterSettings();
  if (!settings) noSettings_.Warn(*this, "The character animation controller has no parameter settings");
  return settings;
}

void OhcCharacterAnimationController::Initialize() {
  if (OhcCharacterAnimationParameterSettings* settings = Settings()) settings->Initialize();
}

void OhcCharacterAnimationController::Move(float value) {
  OhcCharacterAnimationParameterSettings* settings = Settings();
  // Settings come first: without them the animator is neither searched for nor warned about.
  engine::Animator* animator = settings ? DrivenAnimator() : nullptr;
  if (animator) animator->SetFloat(settings->MoveSpeedParameterHashId(), value);
}

void OhcCharacterAnimationController::StopMovement() { Move(0.0f); }

// The member pointer picks which hash getter to call, so the null checks for the triggers live
// here once.
void OhcCharacterAnimationController::FireTrigger(int (OhcCharacterAnimationParameterSettings::*hash)() const) {
  OhcCharacterAnimationParameterSettings* settings = Settings();
  engine::Animator* animator = settings ? DrivenAnimator() : nullptr;
  if (animator) animator->SetTrigger((settings->*hash)());
}

void OhcCharacterAnimationController::PlayDeathBackwardAnimation() {
  // Latched before the writes, so the death holds even without settings or an animator. The
  // movement controller checks it before writing a speed, which leaves the zero from StopMovement
  // in place.
  SetIsDeath(true);
  StopMovement();
  FireTrigger(&OhcCharacterAnimationParameterSettings::DeathBackwardParameterHashId);
}

void OhcCharacterAnimationController::PlayDeathForwardAnimation() {
  SetIsDeath(true);
  StopMovement();
  FireTrigger(&OhcCharacterAnimationParameterSettings::DeathForwardParameterHashId);
}

void OhcCharacterAnimationController::PlayFightIdleAnimation() {
  StopMovement();
  FireTrigger(&OhcCharacterAnimationParameterSettings::FightIdleParameterHashId);
}

void OhcCharacterAnimationController::PlayIdleAnimation() {
  StopMovement();
  FireTrigger(&OhcCharacterAnimationParameterSettings::IdleParameterHashId);
}

void OhcCharacterAnimationController::PlayJumpAnimation() {
  StopMovement();
  FireTrigger(&OhcCharacterAnimationParameterSettings::JumpParameterHashId);
}

void OhcCharacterAnimationController::PlayJoyfulJumpAnimation() {
  StopMovement();
  FireTrigger(&OhcCharacterAnimationParameterSettings::JoyfulJumpParameterHashId);
}
