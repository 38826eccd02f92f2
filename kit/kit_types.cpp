/*
 * Ties the kit's component classes to the type names that scene files write, all in one pass over
 * the registry the caller hands in. A concrete class goes in with a string, which a scene then
 * uses as in {"type": "OrvMeshGenerator"}. The interface and the abstract bases go in by class
 * alone, so they add no name for a scene to write. Nothing is kept here between calls: the
 * registry holds the whole result.
 */
#include "kit/kit_types.h"

#include "engine/data/type_registry.h"
#include "kit/ai/orv_ai_target_point.h"
#include "kit/ai/orv_move_target_without_notice_ai_target_controller_base.h"
#include "kit/ai/orv_sequential_random_ai_target_controller.h"
#include "kit/debug/orv_box_collider_bounds_center_gizmos.h"
#include "kit/debug/orv_gizmos_drawer_base.h"
#include "kit/debug/orv_last_positions_line_gizmos_drawer.h"
#include "kit/debug/orv_line_drawer_on_positions_gizmos.h"
#include "kit/debug/orv_sphere_gizmos_drawer.h"
#include "kit/effects/observable_disable_trigger.h"
#include "kit/effects/orv_bounce_effect.h"
#include "kit/effects/orv_continuous_blob_light_projector.h"
#include "kit/effects/orv_continuous_canvas_group_fade_in_out_effect.h"
#include "kit/effects/orv_continuous_rotater.h"
#include "kit/effects/orv_effects_player.h"
#include "kit/effects/orv_set_active_by_canvas_group_alpha.h"
#include "kit/effects/orv_target_position_follower.h"
#include "kit/input/orv_swipe_direction_detector.h"
#include "kit/input/orv_swipe_vector_detector.h"
#include "kit/mesh/orv_mesh_generator.h"
#include "kit/tutorial/orv_tutorial_controller.h"
#include "kit/tutorial/orv_tutorial_item.h"
#include "kit/tutorial/orv_tutorial_item_handler_base.h"
#include "kit/tutorial/orv_tutorial_item_identifier.h"
#include "kit/web/orv_local_random_user_controller.h"
#include "kit/web/orv_random_user_settings.h"

// Each string stands apart from its class name, so a class can be renamed while its string stays.
// Changing a string leaves scenes that still write the old one without a match.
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
  registry.Register<OrvSwipeVectorDetector>("OrvSwipeVectorDetector");
  registry.Register<OrvSwipeDirectionDetector>("OrvSwipeDirectionDetector");
  // AI target controllers
  registry.RegisterInterface<IOrvAITargetController>();
  // No include above carries the name of this base, of the interface before it or of
  // OrvRandomAITargetController; their declarations arrive through other headers, so removing an
  // include that looks unused can break these lines.
  registry.RegisterAbstract<OrvAITargetControllerBase>();
  registry.RegisterAbstract<OrvMoveTargetWithoutNoticeAITargetControllerBase>();
  registry.Register<OrvAITargetPoint>("OrvAITargetPoint");
  registry.Register<OrvRandomAITargetController>("OrvRandomAITargetController");
  registry.Register<OrvSequentialRandomAITargetController>("OrvSequentialRandomAITargetController");
  // Tutorial overlay
  registry.Register<OrvTutorialController>("OrvTutorialController");
  // OrvTutorialItemDefinition has no line here: it is a plain struct, read as part of the
  // controller's tutorialItemDefinitions field, not a component.
  registry.Register<OrvTutorialItem>("OrvTutorialItem");
  // Lets a scene tie a step to its item by id: the controller matches the id here, then takes the
  // OrvTutorialItem on the same object.
  registry.Register<OrvTutorialItemIdentifier>("OrvTutorialItemIdentifier");
  registry.RegisterAbstract<OrvTutorialItemHandlerBase>();
  // Debug drawers.
  registry.RegisterAbstract<OrvGizmosDrawerBase>();
  // No build condition surrounds the drawers, so their names are registered wherever this function
  // runs.
  registry.Register<OrvBoxColliderBoundsCenterGizmos>("OrvBoxColliderBoundsCenterGizmos");
  registry.Register<OrvLastPositionsLineGizmosDrawer>("OrvLastPositionsLineGizmosDrawer");
  registry.Register<OrvLineDrawerOnPositionsGizmos>("OrvLineDrawerOnPositionsGizmos");
  registry.Register<OrvSphereGizmosDrawer>("OrvSphereGizmosDrawer");
  // The debug group ends above; these last two come from kit/web.
  registry.Register<OrvLocalRandomUserController>("OrvLocalRandomUserController");
  registry.Register<OrvRandomUserSettings>("OrvRandomUserSettings");
}
