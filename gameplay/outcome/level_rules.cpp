/*
 * Two rules that turn ball events into OnFail. LoseWithZeroBall keeps a count that starts from the
 * tagged balls and passes each change through SetBallCount, where the test sits; LoseOnDestruction
 * keeps no count and reacts to the destroyed event alone.
 */
#include "gameplay/outcome/level_rules.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/events/game_events.h"
#include "level/events/ohc_level_events.h"

void LoseWithZeroBall::Awake() {
  // The starting count is tested too, so a level without tagged balls publishes OnFail during
  // Awake.
  SetBallCount(static_cast<int>(App().FindObjectsWithTag(Pinball::kTag).size()));
  disposables.Add(
      OrvMessageBus::OnEvent<OnBallCreated>().Subscribe([this](const OnBallCreated&) { IncreaseBallCount(); }));
  disposables.Add(
      OrvMessageBus::OnEvent<OnBallDestroyed>().Subscribe([this](const OnBallDestroyed&) { DecreaseBallCountD(); }));
  disposables.Add(
      OrvMessageBus::OnEvent<OnBallCaptured>().Subscribe([this](const OnBallCaptured&) { DecreaseBallCountC(); }));
}

void LoseWithZeroBall::SetBallCount(int value) {
  ballCount = value;
  if (ballCount <= 0) OrvMessageBus::Publish(OhcLevelEvents::OnFail());
}

// Destroyed and captured balls lower the count alike; the two methods differ only in the line they
// log.
void LoseWithZeroBall::DecreaseBallCountD() {
  SetBallCount(ballCount - 1);
  App().GetLog().Info("ball destroyed", this);
}

void LoseWithZeroBall::DecreaseBallCountC() {
  SetBallCount(ballCount - 1);
  App().GetLog().Info("ball captured", this);
}

void LoseOnDestruction::Awake() {
  disposables.Add(OrvMessageBus::OnEvent<OnBallDestroyed>().Subscribe([this](const OnBallDestroyed&) { Lose(); }));
}

void LoseOnDestruction::Lose() { OrvMessageBus::Publish(OhcLevelEvents::OnFail()); }
