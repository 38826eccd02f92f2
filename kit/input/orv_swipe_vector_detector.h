#pragma once
// Reports one-finger swipes as vectors: OnSwipeStarted(start) when the first touch goes down,
// OnSwipe(start - release, seconds) when it lifts. The vector points from the release point back
// to the start point. There is no least distance or duration: a tap is reported too, as a zero
// vector. Only the first touch (touch 0) counts; a touch that begins over the UI (a button, an
// image that catches touches: UiSystem::IsPointerOverUi) is ignored from its start to its end,
// wherever it ends, and a cancelled touch reports nothing. Times are game time. On a desktop the
// mouse, held, is the first touch, so the mouse swipes too.
//
//   {"type": "OrvSwipeVectorDetector"}
//
//   auto& swipes = object.AddComponent<OrvSwipeVectorDetector>();
//   engine::Subscription s = swipes.OnSwipe.Add([](engine::Vec2 vector, float seconds) { Throw(-vector); });
//
// OnSwipeUpdate (the swipe so far, every frame while the button is held) belongs to a
// mouse-button way of reading swipes that this build does not use: it is never raised.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reactive/signal.h"

class OrvSwipeVectorDetector : public engine::Component {
 public:
  engine::Signal<engine::Vec2> OnSwipeStarted;  // the start position
  engine::Signal<engine::Vec2, float> OnSwipe;  // start - release position, seconds since the start
  engine::Signal<engine::Vec2, float> OnSwipeUpdate;

  // The current (or last) touch began over the UI.
  bool IsTouchUI() const { return isTouchUI; }
  // Game time and screen position where the current (or last) swipe began.
  float TouchTimeStart() const { return touchTimeStart; }
  engine::Vec2 StartPos() const { return startPos; }

  void Update() override;
  void OnDisable() override;

  template <class B>
  static void Reflect(B&) {}

 protected:
  bool isTouchUI = false;
  float touchTimeStart = 0.0f;
  engine::Vec2 startPos{0.0f};

 private:
  // The finger whose beginning was seen as touch 0; only its release is a swipe. A touch that was
  // already down when the detector started looking (or was enabled) reports nothing.
  int finger_ = -1;
};
