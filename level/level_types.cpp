/*
 * Binds the level template's services, listener and views to text names in the type registry, so
 * that scene files can refer to them by name. The includes are needed because Register is
 * instantiated with each concrete class.
 */
#include "level/level_types.h"

#include "engine/data/type_registry.h"
#include "level/end/ohc_level_end_events_listener.h"
#include "level/select/ohc_level_view.h"
#include "level/select/ohc_levels_view.h"
#include "level/services/ohc_auto_save_service.h"
#include "level/services/ohc_level_info_service.h"
#include "level/services/ohc_level_load_service.h"
#include "level/user/ohc_user_info_service.h"
#include "level/views/ohc_boot_view.h"
#include "level/views/ohc_fail_level_view.h"
#include "level/views/ohc_fake_level_index_text_view.h"
#include "level/views/ohc_level_load_notice_view.h"
#include "level/views/ohc_plain_views.h"
#include "level/views/ohc_save_notice_view.h"
#include "level/views/ohc_start_level_button_view.h"
#include "level/views/ohc_start_level_view.h"
#include "level/views/ohc_success_level_view.h"

// Call this before loading a scene that names one of these types. A new component needs both its
// include and a line here.
void RegisterLevelTypes(engine::TypeRegistry& registry) {
  // The string is the name scene data uses, independent of the C++ identifier: renaming the class
  // alone keeps existing scenes working, while changing the string does not.
  registry.Register<OhcLevelInfoService>("OhcLevelInfoService");
  registry.Register<OhcLevelLoadService>("OhcLevelLoadService");
  // This listener looks for an IOhcLevelLoadService on its own scene object; without one, next and
  // restart requests just log an error.
  registry.Register<OhcLevelEndEventsListener>("OhcLevelEndEventsListener");
  registry.Register<OhcUserInfoService>("OhcUserInfoService");
  registry.Register<OhcAutoSaveService>("OhcAutoSaveService");
  registry.Register<OhcBootView>("OhcBootView");
  registry.Register<OhcStartLevelView>("OhcStartLevelView");
  registry.Register<OhcStartLevelButtonView>("OhcStartLevelButtonView");
  registry.Register<OhcSuccessLevelView>("OhcSuccessLevelView");
  registry.Register<OhcFailLevelView>("OhcFailLevelView");
  registry.Register<OhcGameView>("OhcGameView");
  registry.Register<OhcInGameView>("OhcInGameView");
  registry.Register<OhcMainMenuView>("OhcMainMenuView");
  registry.Register<OhcFakeLevelIndexTextView>("OhcFakeLevelIndexTextView");
  registry.Register<OhcSaveNoticeView>("OhcSaveNoticeView");
  registry.Register<OhcLevelLoadNoticeView>("OhcLevelLoadNoticeView");
  registry.Register<OhcLevelsView>("OhcLevelsView");
  registry.Register<OhcLevelView>("OhcLevelView");
}
