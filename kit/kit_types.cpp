#include "kit/kit_types.h"

#include "engine/data/type_registry.h"
#include "kit/effects/observable_disable_trigger.h"
#include "kit/effects/orv_bounce_effect.h"
#include "kit/effects/orv_continuous_blob_light_projector.h"
#include "kit/effects/orv_continuous_canvas_group_fade_in_out_effect.h"
#include "kit/effects/orv_continuous_rotater.h"
#include "kit/effects/orv_effects_player.h"
#include "kit/effects/orv_set_active_by_canvas_group_alpha.h"
#include "kit/effects/orv_target_position_follower.h"
#include "kit/mesh/orv_mesh_generator.h"
#include "kit/web/orv_local_random_user_controller.h"
#include "kit/web/orv_random_user_settings.h"

void RegisterKitTypes(engine::TypeRegistry& registry) {
  registry.Register<OrvEffectsPlayer>("OrvEffectsPlayer");
  registry.Register<OrvBounceEffect>("OrvBounceEffect");
  registry.Register<OrvContinuousCanvasGroupFadeInOutEffect>("OrvContinuousCanvasGroupFadeInOutEffect");
  registry.Register<OrvContinuousBlobLightProjector>("OrvContinuousBlobLightProjector");
  registry.Register<OrvContinuousRotater>("OrvContinuousRotater");
  registry.Register<OrvSetActiveByCanvasGroupAlpha>("OrvSetActiveByCanvasGroupAlpha");
  registry.Register<OrvTargetPositionFollower>("OrvTargetPositionFollower");
  registry.Register<ObservableDisableTrigger>("ObservableDisableTrigger");
  registry.Register<OrvMeshGenerator>("OrvMeshGenerator");
  registry.Register<OrvLocalRandomUserController>("OrvLocalRandomUserController");
  registry.Register<OrvRandomUserSettings>("OrvRandomUserSettings");
}
