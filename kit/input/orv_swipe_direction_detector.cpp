/*
 * Follows touches frame by frame and raises OnSwipe once the finger is far enough from a reference
 * point. Update sets both positions when a touch begins; later it moves fingerDownPosition and
 * calls DetectSwipe, which measures, classifies and reports. The distance helpers read those two
 * members, so the positions must be updated before DetectSwipe runs.
 */
#include "kit/input/orv_swipe_direction_detector.h"

#include <cmath>

#include "engine/input/input.h"

OrvSwipeDirectionDetector::OrvSwipeDirectionDetector() {
  doNothing_ = OnSwipe.Add([](OrvSwipeData) {});
}

void OrvSwipeDirectionDetector::Update() {
  for (const engine::Touch& touch : engine::Input::Of(App()).Touches()) {
    if (touch.phase == engine::TouchPhase::Began) {
      // Both positions are reset, or the new touch would be measured from where an earlier one
      // left off.
      fingerUpPosition = touch.position;
      fingerDownPosition = touch.position;
    }
    if (!detectSwipeOnlyAfterRelease && touch.phase == engine::TouchPhase::Moved) {
      fingerDownPosition = touch.position;
      DetectSwipe();
    }
    if (touch.phase == engine::TouchPhase::Ended) {
      fingerDownPosition = touch.position;
      DetectSwipe();
    }
  }
}

void OrvSwipeDirectionDetector::DetectSwipe() {
  if (!IsSwipeAvailable()) return;
  const engine::Vec2 d = fingerDownPosition - fingerUpPosition;
  OrvSwipeData data;
  if (IsVerticalSwipe())
    data.Direction = d.y > 0.0f ? OrvSwipeDirection::Up : OrvSwipeDirection::Down;
  else
    data.Direction = d.x > 0.0f ? OrvSwipeDirection::Right : OrvSwipeDirection::Left;
  data.EndPosition = fingerUpPosition;
  data.StartPosition = fingerDownPosition;
  OnSwipe.Raise(data);
  // Reached only after a report, so short moves add up: with a threshold of 20, two steps of 12 to
  // the right report one swipe, at 24.
  fingerUpPosition = fingerDownPosition;
}

bool OrvSwipeDirectionDetector::IsSwipeAvailable() const {
  return VerticalMovementDistance() > minDistanceForSwipe || HorizontalMovementDistance() > minDistanceForSwipe;
}

bool OrvSwipeDirectionDetector::IsVerticalSwipe() const {
  return VerticalMovementDistance() > HorizontalMovementDistance();
}

float OrvSwipeDirectionDetector::VerticalMovementDistance() const {
  return std::fabs(fingerDownPosition.y - fingerUpPosition.y);
}

float OrvSwipeDirectionDetector::HorizontalMovementDistance() const {
  return std::fabs(fingerDownPosition.x - fingerUpPosition.x);
}
