#include "level/views/ohc_start_level_view.h"

#include "engine/input/input.h"

void OhcStartLevelView::OnEnable() {
  SetIsInvokedStartLevel(false);
  pressBeganWhileInteractable_ = false;
}

void OhcStartLevelView::Update() {
  // Only a press that began while the screen was interactable counts: a finger that came down
  // while the screen was hidden or the level was loading (the second tap of a quick double tap
  // on an end screen's button) must be lifted first.
  if (!CanvasGroup().interactable) {
    pressBeganWhileInteractable_ = false;
    return;
  }
  if (PrimaryPointerPressed()) pressBeganWhileInteractable_ = true;
  if (!PrimaryPointerHeld()) {
    pressBeganWhileInteractable_ = false;
    return;
  }
  if (IsInvokedStartLevel() || !pressBeganWhileInteractable_) return;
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

bool OhcStartLevelView::PrimaryPointerPressed() const {
  const engine::Input& input = engine::Input::Of(App());
  if (input.GetMouseButtonDown(0)) return true;
  return input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
}
