/*
 * Derives the stored hashes from the current names in one pass; the constructor and Initialize
 * both end here. A hash put in through a protected setter is overwritten, since the names are the
 * source.
 */
#include "character/control/ohc_character_animation_parameter_settings.h"

#include "engine/anim/animator.h"

void OhcCharacterAnimationParameterSettings::ComputeHashes() {
  using engine::Animator;
  deathBackwardParameterHashId_ = Animator::StringToHash(deathBackwardParameterName);
  deathForwardParameterHashId_ = Animator::StringToHash(deathForwardParameterName);
  fightIdleParameterHashId_ = Animator::StringToHash(fightIdleParameterName);
  idleParameterHashId_ = Animator::StringToHash(idleParameterName);
  jumpParameterHashId_ = Animator::StringToHash(jumpParameterName);
  joyfulJumpParameterHashId_ = Animator::StringToHash(joyfulJumpParameterName);
  moveSpeedParameterHashId_ = Animator::StringToHash(moveSpeedParameterName);
}
