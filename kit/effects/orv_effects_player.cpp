/*
 * Switches a linked scene object on, or logs a warning when the link is empty.
 */
#include "kit/effects/orv_effects_player.h"

#include "engine/core/application.h"
#include "engine/core/transform.h"

void OrvEffectsPlayer::Play() {
  if (!effects) {
    App().GetLog().Warning("The effects player has no effect to play", this);
    return;
  }
  effects->SetActive(true);
}

void OrvEffectsPlayer::PlayAt(engine::Vec3 position) {
  if (!effects) {
    App().GetLog().Warning("The effects player has no effect to play", this);
    return;
  }
  // Moving first keeps an inactive effect from being activated at its old position.
  effects->GetTransform().SetPosition(position);
  effects->SetActive(true);
}
