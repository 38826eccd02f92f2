/*
 * Follows the first touch from press to release and raises OnSwipe with its vector and duration,
 * unless the press was over the UI.
 */
#include "kit/input/orv_swipe_vector_detector.h"

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

void OrvSwipeVectorDetector::Update() {
  const engine::Input& input = engine::Input::Of(App());
  if (input.TouchCount() == 0) return;
  const engine::Touch& touch = input.GetTouch(0);
  const float now = static_cast<float>(App().GetTime().time);
  if (touch.phase == engine::TouchPhase::Began) {
    finger_ = touch.fingerId;
    // Touch 0 in its first frame is the only finger down, so its id is 0: the pointer with id 0.
    isTouchUI = engine::UiSystem::Of(App()).IsPointerOverUi(0);
    if (!isTouchUI) {
      touchTimeStart = now;
      startPos = touch.position;
      OnSwipeStarted.Raise(startPos);
    }
    return;
  }
  if (!touch.HasEnded() || touch.fingerId != finger_) return;
  // Cleared before the phase is tested, so a touch that finished without reaching Ended is dropped
  // too.
  finger_ = -1;
  // The vector points from release back to press: (10, 10) to (110, 10) gives (-100, 0).
  if (touch.phase == engine::TouchPhase::Ended && !isTouchUI)
    OnSwipe.Raise(startPos - touch.position, now - touchTimeStart);
}

// Forgets a swipe under way, so its release raises nothing after re-enabling.
void OrvSwipeVectorDetector::OnDisable() { finger_ = -1; }
