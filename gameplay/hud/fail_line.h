#pragma once
// The fail screen's line under its title, chosen by how the level was lost. "So close" is for a
// player who was one short of the goal; otherwise the line says what happened.
//
//   FailStanding s;  s.ballsBest = 2;  s.ballsTarget = 5;
//   FailLine(s)  ->  "Out of balls. Use the gates!"
//
// FailLineText, on the fail screen, gathers the standing of the level being played and writes
// the line into its label when the level fails.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/text_label.h"

// What the level looked like when it was lost; a level fills what its rules count.
struct FailStanding {
  std::optional<int> ballsStart;   // the ball counter's count when the level started
  std::optional<int> ballsBest;    // the most live balls the ball counter reached
  std::optional<int> ballsTarget;  // the ball counter's target
  std::optional<int> stonesLeft;   // stones still standing (a stone level)
  std::optional<int> ballsLeft;    // balls still to cut (a multi-stage level)
  bool characterHit = false;       // a ball reached the character
  bool oneBallLoses = false;       // a rule of the level fails it for a single lost ball
};

inline constexpr const char* kSoCloseLine = "So close. One more try?";

// Whether the player was exactly one short of a goal of the level (a ball count the level started
// with is no progress of the player's).
bool OneShort(const FailStanding& standing);
std::string FailLine(const FailStanding& standing);

class FailLineText : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> label;

  // The standing of the level now (the best ball count as watched since the level started).
  FailStanding Standing() const;

  void Awake() override;
  void OnDestroy() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("label", &FailLineText::label);
  }

 private:
  void WatchLevel();
  engine::SubscriptionBag disposables;
  engine::Subscription watch;
  int ballsStart = 0;
  int ballsBest = 0;
};
