#pragma once
// Records where its ball has been, for the trail drawer beside it
// (OrvLastPositionsLineGizmosDrawer on the same object): after every frame, while the developer
// overlay is on, it adds the object's position (when it moved at least `minimumStep` since the
// last point) and keeps the last `maxPositions`. While the overlay is off it records nothing.
//
//   {"type": "OrvLastPositionsLineGizmosDrawer", "isDrawGizmosWhenSelected": false},
//   {"type": "BallTrail", "maxPositions": 60}

#include "engine/core/component.h"

class BallTrail : public engine::Component {
 public:
  int maxPositions = 60;
  float minimumStep = 0.05f;

  void LateUpdate() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("maxPositions", &BallTrail::maxPositions).Field("minimumStep", &BallTrail::minimumStep);
  }
};
