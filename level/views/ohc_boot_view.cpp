/*
 * Raises the panel over the canvases found when it is enabled and sets the group's values
 * directly, without the base class's tween.
 */
#include "level/views/ohc_boot_view.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"

engine::Canvas& OhcBootView::Canvas() {
  if (!canvas) canvas = &Owner().GetOrAddComponent<engine::Canvas>();
  return *canvas;
}

void OhcBootView::OnEnable() {
  engine::Canvas& own = Canvas();
  // The panel's own order counts too: with others at 0 and 5 it gets 6, and 7 when enabled again.
  int highest = own.sortingOrder;
  for (const engine::Canvas* c : App().FindObjectsOfType<engine::Canvas>())
    highest = std::max(highest, c->sortingOrder);
  own.sortingOrder = highest + 1;
  engine::UiGroup& group = CanvasGroup();
  group.alpha = 1.0f;
  group.blocksInput = true;
  group.interactable = true;
}

void OhcBootView::OnDisable() {
  engine::UiGroup& group = CanvasGroup();
  group.alpha = 0.0f;
  group.blocksInput = false;
  group.interactable = false;
}
