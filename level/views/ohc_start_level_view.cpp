#include "level/views/ohc_start_level_view.h"

#include "engine/input/input.h"

void OhcStartLevelView::OnEnable() { SetIsInvokedStartLevel(false); }

void OhcStartLevelView::Update() {
  if (IsInvokedStartLevel() || !CanvasGroup().interactable || !PrimaryPointerHeld()) return;
  StartLevel();
}

void OhcStartLevelView::StartLevel() {
  SetIsInvokedStartLevel(true);
  OhcStartLevelViewBase::StartLevel();
}

bool OhcStartLevelView::PrimaryPointerHeld() const {
  const engine::Input& input = engine::Input::Of(App());
  if (input.GetMouseButton(0)) return true;
  if (input.TouchCount() == 0) return false;
  const engine::TouchPhase phase = input.GetTouch(0).phase;
  return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}
