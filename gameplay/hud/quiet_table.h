#pragma once
// Keeps the table still behind the end screens: once the level is won or lost, every ball stops
// where it is and fades to `fadedAlpha` over `fadeSeconds` of game time, balls that a releaser or
// a copy brings in later too. Nothing of the play before the outcome changes; a loaded level
// starts moving again.
//
//   {"name": "QuietTable", "persistent": true, "components": [{"type": "QuietTableAfterEnd"}]}

#include "engine/core/component.h"
#include "engine/reactive/subscription.h"

class QuietTableAfterEnd : public engine::Component {
 public:
  float fadeSeconds = 0.5f;
  float fadedAlpha = 0.3f;

  bool LevelEnded() const { return levelEnded; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override { disposables.Dispose(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("fadeSeconds", &QuietTableAfterEnd::fadeSeconds).Field("fadedAlpha", &QuietTableAfterEnd::fadedAlpha);
  }

 private:
  // Stops every ball and fades it to at most `alpha`.
  void Hold(float alpha);
  engine::SubscriptionBag disposables;
  bool levelEnded = false;
  double endedAt = 0.0;
};
