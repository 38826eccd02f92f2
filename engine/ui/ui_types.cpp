/*
 * Binds UI component classes to the strings that scene files use as their type. Scenes depend on
 * the string alone, so a C++ class can be renamed freely, while changing its string breaks the
 * scenes that use it.
 */
#include "engine/ui/ui_types.h"

#include "engine/data/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_group.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<UiGroup>("UiGroup");
  registry.Register<Image>("Image");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<Button>("Button");
  registry.Register<ScrollSnap>("ScrollSnap");
  registry.Register<Joystick>("Joystick");
  registry.Register<LogViewer>("LogViewer");
}

}  // namespace engine
