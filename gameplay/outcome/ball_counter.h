#pragma once
// Counts the live balls; the level is won when the count reaches the target and lost when it
// falls to 0. Shows the count as "5/20 balls".

#include "engine/core/component.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/text_label.h"

class BallCounter : public engine::Component {
 public:
  int targetBallCount = 20;
  engine::Ref<engine::TextLabel> ballCounterText;

  engine::Signal<int> OnBallCountChanged;

  int BallCount() const { return ballCount; }
  // Stores the count, updates the label and raises OnBallCountChanged.
  void SetBallCount(int value);
  void EmitBallCountChangeEvent() { OnBallCountChanged.Raise(ballCount); }
  bool LevelEnded() const { return levelEnded; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override { disposables.Dispose(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("targetBallCount", &BallCounter::targetBallCount).Field("ballCounterText", &BallCounter::ballCounterText);
  }

 protected:
  void Increase();
  void Decrease();

  bool levelEnded = false;
  engine::SubscriptionBag disposables;
  int ballCount = 0;
};
