#pragma once
// Drives a character's animator through the parameter names of an OhcCharacterAnimationParameterSettings
// asset: Move(speed) writes the move-speed float, the Play... operations stop the movement and fire their
// trigger. A death animation latches IsDeath, which makes the movement controller ignore every move.
//
//   {"type": "OhcCharacterAnimationController",
//    "parameterSettings": {"asset": "resources/Character/AnimationParameters.json"}}
//
// Without `anim` the animator is the first one on this object, else among its children. A missing animator
// or settings asset is warned about once; the calls then do nothing (the death still latches).

#include "character/control/i_ohc_character_animation_controller.h"
#include "character/control/ohc_character_animation_parameter_settings.h"
#include "character/control/ohc_log_once.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/data/asset_refs.h"

class OhcCharacterAnimationController : public engine::Component, public IOhcCharacterAnimationController {
 public:
  engine::Animator* Animator() override;
  void SetAnimator(engine::Animator* value) override { anim = engine::Ref<engine::Animator>(value); }
  bool IsDeath() const override { return isDeath; }
  void SetIsDeath(bool value) override { isDeath = value; }
  OhcCharacterAnimationParameterSettings* ParameterSettings() const override { return parameterSettings.Get(); }
  void SetParameterSettings(OhcCharacterAnimationParameterSettings* value) override {
    parameterSettings = engine::AssetRef<OhcCharacterAnimationParameterSettings>(value);
  }
  void Initialize() override;
  void Move(float value) override;
  void PlayDeathBackwardAnimation() override;
  void PlayDeathForwardAnimation() override;
  void PlayFightIdleAnimation() override;
  void PlayIdleAnimation() override;
  void PlayJumpAnimation() override;
  void PlayJoyfulJumpAnimation() override;
  void StopMovement() override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<IOhcCharacterAnimationController>()
        .Field("anim", &OhcCharacterAnimationController::anim)
        .Field("parameterSettings", &OhcCharacterAnimationController::parameterSettings)
        .Operation("PlayDeathBackwardAnimation", &OhcCharacterAnimationController::PlayDeathBackwardAnimation)
        .Operation("PlayDeathForwardAnimation", &OhcCharacterAnimationController::PlayDeathForwardAnimation)
        .Operation("PlayFightIdleAnimation", &OhcCharacterAnimationController::PlayFightIdleAnimation)
        .Operation("PlayIdleAnimation", &OhcCharacterAnimationController::PlayIdleAnimation)
        .Operation("PlayJumpAnimation", &OhcCharacterAnimationController::PlayJumpAnimation)
        .Operation("PlayJoyfulJumpAnimation", &OhcCharacterAnimationController::PlayJoyfulJumpAnimation)
        .Operation("StopMovement", &OhcCharacterAnimationController::StopMovement);
  }

 protected:
  // The animator and the settings, or null after a (first-time) warning about the missing one.
  engine::Animator* DrivenAnimator();
  OhcCharacterAnimationParameterSettings* Settings();
  void FireTrigger(int (OhcCharacterAnimationParameterSettings::*hash)() const);

  engine::Ref<engine::Animator> anim;
  engine::AssetRef<OhcCharacterAnimationParameterSettings> parameterSettings;
  bool isDeath = false;

 private:
  OhcLogOnce noAnimator_;
  OhcLogOnce noSettings_;
};
