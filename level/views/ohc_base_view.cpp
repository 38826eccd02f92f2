/*
 * Drives the fades of a panel. The last step of each runs in a completion callback, which holds
 * engine::Ref handles and tests them, since the objects may be gone by then.
 */
#include "level/views/ohc_base_view.h"

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

engine::UiGroup& OhcBaseView::CanvasGroup() {
  if (!canvasGroup) canvasGroup = &Owner().GetOrAddComponent<engine::UiGroup>();
  return *canvasGroup;
}

void OhcBaseView::Show() {
  ChangeVisibilitySelf(true);
  engine::UiGroup& group = CanvasGroup();
  group.interactable = true;
  engine::Ref<engine::UiGroup> target(&group);
  // Unscaled time lets the fade run on while game time is slowed or paused.
  engine::Tweens::Of(App()).Fade(group, 1.0f, kFadeSeconds).SetUnscaledTime(true).OnComplete([target] {
    if (target) target->blocksInput = true;
  });
}

void OhcBaseView::Hide() {
  engine::UiGroup& group = CanvasGroup();
  group.interactable = false;
  engine::Ref<engine::UiGroup> target(&group);
  engine::Ref<OhcBaseView> self(this);
  engine::Tweens::Of(App()).Fade(group, 0.0f, kFadeSeconds).SetUnscaledTime(true).OnComplete([target, self] {
    if (target) target->blocksInput = false;
    if (self) self->ChangeVisibilitySelf(false);
  });
}

void OhcBaseView::ChangeVisibilitySelf(bool value) {
  // When this is not allowed, Show and Hide still fade the group and only the activation is
  // skipped.
  if (CanChangeVisibilitySelf()) Owner().SetActive(value);
}
