#pragma once
// Classifies swipes into up, down, left or right and reports them through OnSwipe. A swipe is a
// movement of more than minDistanceForSwipe pixels (strictly: exactly 20 is none) along x or y
// from the reference point, which is where the touch began or where the last reported swipe
// ended; so one long drag can report several swipes, each measured from the last. The larger
// movement decides: |dy| > |dx| is Up (dy > 0) or Down, anything else, a tie included, is
// Right (dx > 0) or Left. With detectSwipeOnlyAfterRelease off (the default) the finger's moves
// are tested as it goes, as well as its release; with it on, only the release is, against where
// the touch began. Every touch counts, in the order the input lists them, and all share the one
// pair of positions. Touches over the UI are not told apart (the vector detector does that).
//
//   {"type": "OrvSwipeDirectionDetector", "detectSwipeOnlyAfterRelease": false, "minDistanceForSwipe": 20}
//
//   detector.OnSwipe.Add([](const OrvSwipeData& s) { Move(s.Direction); });
//
// OnSwipeData's EndPosition is the reference point (where the swipe began) and StartPosition the
// finger's latest position (see orv_swipe_data.h).

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reactive/signal.h"
#include "kit/input/orv_swipe_data.h"

class OrvSwipeDirectionDetector : public engine::Component {
 public:
  // Holds one listener that does nothing from the start, so raising it never asks who listens.
  OrvSwipeDirectionDetector();

  bool DetectSwipeOnlyAfterRelease() const { return detectSwipeOnlyAfterRelease; }
  void SetDetectSwipeOnlyAfterRelease(bool value) { detectSwipeOnlyAfterRelease = value; }
  float MinDistanceForSwipe() const { return minDistanceForSwipe; }
  void SetMinDistanceForSwipe(float value) { minDistanceForSwipe = value; }
  // The finger's latest position, and the reference point swipes are measured from.
  engine::Vec2 FingerDownPosition() const { return fingerDownPosition; }
  engine::Vec2 FingerUpPosition() const { return fingerUpPosition; }

  engine::Signal<OrvSwipeData> OnSwipe;

  void Update() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("detectSwipeOnlyAfterRelease", &OrvSwipeDirectionDetector::detectSwipeOnlyAfterRelease)
        .Field("minDistanceForSwipe", &OrvSwipeDirectionDetector::minDistanceForSwipe);
  }

 protected:
  bool detectSwipeOnlyAfterRelease = false;
  float minDistanceForSwipe = 20.0f;
  engine::Vec2 fingerDownPosition{0.0f};
  engine::Vec2 fingerUpPosition{0.0f};

 private:
  void DetectSwipe();
  bool IsSwipeAvailable() const;
  bool IsVerticalSwipe() const;
  float VerticalMovementDistance() const;
  float HorizontalMovementDistance() const;

  engine::Subscription doNothing_;
};
