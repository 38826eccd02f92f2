/*
 * Keeps a running ball count from bus events and turns it into the level's result. Awake
 * subscribes, then Start sets the base count from the tagged objects; later events move it by one.
 * Once levelEnded is set, here or by a decision made elsewhere, further ball events leave the
 * count and label as they are.
 */
#include "gameplay/outcome/ball_counter.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/ui/text_label.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/events/game_events.h"
#include "gameplay/events/level_decided.h"
#include "level/events/ohc_level_events.h"

void BallCounter::Awake() {
  disposables.Add(OrvMessageBus::OnEvent<OnBallCreated>().Subscribe([this](const OnBallCreated&) { Increase(); }));
  disposables.Add(OrvMessageBus::OnEvent<OnBallDestroyed>().Subscribe([this](const OnBallDestroyed&) { Decrease(); }));
  disposables.Add(OrvMessageBus::OnEvent<OnBallCaptured>().Subscribe([this](const OnBallCaptured&) { Decrease(); }));
  OnLevelDecided(disposables, [this] { levelEnded = true; });
}

// The tag count replaces whatever earlier events added, so balls announced before Start are not
// counted twice.
void BallCounter::Start() {
  // The first count neither wins nor loses.
  SetBallCount(static_cast<int>(App().FindObjectsWithTag(Pinball::kTag).size()));
}

void BallCounter::SetBallCount(int value) {
  ballCount = value;
  if (engine::TextLabel* label = ballCounterText.Get())
    label->SetText(std::to_string(ballCount) + "/" + std::to_string(targetBallCount) + " balls");
  OnBallCountChanged.Raise(ballCount);
}

void BallCounter::Increase() {
  if (levelEnded) return;
  SetBallCount(ballCount + 1);
  // With a target of 20, the step from 19 to 20 wins.
  if (ballCount >= targetBallCount) {
    OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
    levelEnded = true;
  }
}

void BallCounter::Decrease() {
  if (levelEnded) return;
  SetBallCount(ballCount - 1);
  if (ballCount <= 0) {
    OrvMessageBus::Publish(OhcLevelEvents::OnFail());
    levelEnded = true;
  }
}
