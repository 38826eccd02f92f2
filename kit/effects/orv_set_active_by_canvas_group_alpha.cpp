/*
 * Ties the owner's active state to a group's alpha through a subscription that Start puts in
 * Disposables and OnDestroy disposes of.
 */
#include "kit/effects/orv_set_active_by_canvas_group_alpha.h"

#include "engine/core/scene_object.h"
#include "engine/core/value_watch.h"
#include "kit/ext/orv_component_ext.h"

engine::UiGroup& OrvSetActiveByCanvasGroupAlpha::CanvasGroup() {
  if (!canvasGroup) canvasGroup = &OrvComponentExt::GetOrAddComponent<engine::UiGroup>(*this);
  return *canvasGroup;
}

void OrvSetActiveByCanvasGroupAlpha::Start() { RegisterEventHandlers(); }

void OrvSetActiveByCanvasGroupAlpha::OnDestroy() { UnRegisterEventHandlers(); }

void OrvSetActiveByCanvasGroupAlpha::RegisterEventHandlers() {
  engine::UiGroup* group = &CanvasGroup();
  // The callback checks this reference instead of capturing a raw this, so a call after the
  // component is gone does nothing.
  engine::Ref<OrvSetActiveByCanvasGroupAlpha> self(this);
  Disposables() += engine::ObserveEveryValueChanged<float>(
      App(), *group, [group] { return group->alpha; },
      [self](const float& alpha) {
        // Any alpha above 0, even 0.01, keeps the object active.
        if (self) self->Owner().SetActive(alpha > 0.0f);
      });
}

void OrvSetActiveByCanvasGroupAlpha::UnRegisterEventHandlers() { Disposables().Dispose(); }
