#pragma once
// What a character's animation needs to offer the movement controller and game code: an animator driven
// through the named parameters of a settings asset, and the latched death.

namespace engine {
class Animator;
}
class OhcCharacterAnimationParameterSettings;

class IOhcCharacterAnimationController {
 public:
  virtual ~IOhcCharacterAnimationController() = default;

  virtual engine::Animator* Animator() = 0;
  virtual void SetAnimator(engine::Animator* value) = 0;
  virtual bool IsDeath() const = 0;
  virtual void SetIsDeath(bool value) = 0;
  virtual OhcCharacterAnimationParameterSettings* ParameterSettings() const = 0;
  virtual void SetParameterSettings(OhcCharacterAnimationParameterSettings* value) = 0;
  virtual void Initialize() = 0;
  virtual void Move(float value) = 0;
  virtual void PlayDeathBackwardAnimation() = 0;
  virtual void PlayDeathForwardAnimation() = 0;
  virtual void PlayFightIdleAnimation() = 0;
  virtual void PlayIdleAnimation() = 0;
  virtual void PlayJumpAnimation() = 0;
  virtual void PlayJoyfulJumpAnimation() = 0;
  virtual void StopMovement() = 0;
};
