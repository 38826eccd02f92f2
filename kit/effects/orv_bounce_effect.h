#pragma once
// Bounces its object up and down while enabled: every BounceTime seconds of game time, the world height rises
// by BounceHeight over the first half (quadratic ease-out), then falls by as much over the second half
// (quadratic ease-in). Each bounce starts from wherever the object is.
//
//   {"type": "OrvBounceEffect", "bounceTime": 0.5, "bounceHeight": 1}
//
// Disabling stops further bounces; a bounce under way still finishes its rise and fall. A BounceTime of
// 0.00001 s or less is refused by the repeating timer (an error is logged) and nothing bounces.

#include "engine/core/component.h"

class OrvBounceEffect : public engine::Component {
 public:
  OrvBounceEffect() { SetUsesFrameHooks(false); }

  virtual float BounceTime() const { return bounceTime; }
  virtual void SetBounceTime(float value) { bounceTime = value; }
  virtual float BounceHeight() const { return bounceHeight; }
  virtual void SetBounceHeight(float value) { bounceHeight = value; }

  void OnEnable() override;
  void OnDisable() override;

  // Calls WhenBounce at once, then every BounceTime seconds.
  virtual void StartBounce();
  // Cancels those calls; a bounce under way still finishes.
  virtual void StopBounce();
  // One bounce from the current height.
  virtual void WhenBounce();

  template <class B>
  static void Reflect(B& t) {
    t.Field("bounceTime", &OrvBounceEffect::bounceTime)
        .Field("bounceHeight", &OrvBounceEffect::bounceHeight)
        .Operation("StartBounce", &OrvBounceEffect::StartBounce)
        .Operation("StopBounce", &OrvBounceEffect::StopBounce)
        .Operation("WhenBounce", &OrvBounceEffect::WhenBounce);
  }

 protected:
  float bounceTime = 0.5f;
  float bounceHeight = 1.0f;
};
