#pragma once
// Shows a celebration effect on demand: activates the linked effect object (kept inactive in
// the scene until played), optionally after moving it to a world position. Nothing here
// deactivates it again, and activating an effect that is showing does not restart it.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

class OrvEffectsPlayer : public engine::Component {
 public:
  // Activates the effect.
  void Play();
  // Moves the effect to `position` (world), then activates it.
  void PlayAt(engine::Vec3 position);

  // The effect to show, set in the scene.
  engine::Ref<engine::SceneObject> effects;

  template <class B>
  static void Reflect(B& t) {
    t.Field("effects", &OrvEffectsPlayer::effects).Operation("Play", &OrvEffectsPlayer::Play);
  }
};
