#pragma once
// What the swipe direction detector reports: the direction of one swipe and its two end points,
// in screen pixels (origin bottom-left, like touches).
//
//   detector.OnSwipe.Add([](const OrvSwipeData& swipe) {
//     if (swipe.Direction == OrvSwipeDirection::Up) Jump();
//   });
//
// Mind the names: EndPosition is where the swipe BEGAN (the detector's reference point) and
// StartPosition is where it ended (the latest finger position). Code written against these
// records reads them that way round, so the names stay as they are; the swipe's own vector is
// StartPosition - EndPosition.

#include "engine/data/enum.h"
#include "engine/math/math.h"

enum class OrvSwipeDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

ENGINE_ENUM_MEMBERS(OrvSwipeDirection, None, Up, Down, Left, Right)

struct OrvSwipeData {
  OrvSwipeDirection Direction = OrvSwipeDirection::None;
  engine::Vec2 EndPosition{0.0f};    // where the swipe began
  engine::Vec2 StartPosition{0.0f};  // where the finger is when the swipe is reported
};
