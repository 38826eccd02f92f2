/*
 * Picks the sentence shown when a level fails. The start event begins a watch that keeps the
 * highest ball count seen; on the fail event Standing() combines that count with what it finds in
 * the scene, and FailLine turns the result into text. The rules are tried in a fixed order and the
 * first match wins.
 */
#include "gameplay/hud/fail_line.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/value_watch.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/hud/piece_rects.h"
#include "gameplay/obstacles/chibi.h"
#include "gameplay/obstacles/destructible_stone.h"
#include "gameplay/outcome/ball_counter.h"
#include "gameplay/outcome/ball_sensors.h"
#include "gameplay/outcome/level_rules.h"
#include "gameplay/stages/bladeroll_level_manager.h"
#include "level/events/ohc_level_events.h"

namespace {

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

bool OneShort(const FailStanding& s) {
  // A start of 1, target of 5 and best of 4 counts as one short; a start of 4 with the same target
  // and best does not, since nothing was gained.
  if (s.ballsBest && s.ballsTarget && *s.ballsTarget - *s.ballsBest == 1 && *s.ballsBest > s.ballsStart.value_or(0))
    return true;
  if (s.stonesLeft && *s.stonesLeft == 1) return true;
  if (s.ballsLeft && *s.ballsLeft == 1) return true;
  return false;
}

std::string FailLine(const FailStanding& s) {
  // Tested first, so one stone left gives this line even when the buddy was hit.
  if (OneShort(s)) return kSoCloseLine;
  if (s.characterHit) return "Your buddy got hit. Try again?";
  if (s.oneBallLoses) return "A ball got away. Try again?";
  // A count of 0 falls through to the rules below.
  if (s.stonesLeft && *s.stonesLeft > 0) return Plural(*s.stonesLeft, "stone", "stones") + " left. Try again?";
  if (s.ballsLeft && *s.ballsLeft > 0) return Plural(*s.ballsLeft, "ball", "balls") + " left to cut. Try again?";
  if (s.ballsTarget) return "Out of balls. Use the gates!";
  return "Try again?";
}

void FailLineText::Awake() {
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnStart>().Subscribe(
      [this](const OhcLevelEvents::OnStart&) { WatchLevel(); }));
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnFail>().Subscribe([this](const OhcLevelEvents::OnFail&) {
    if (engine::TextLabel* text = label.Get()) text->SetText(FailLine(Standing()));
  }));
}

void FailLineText::OnDestroy() {
  watch.Dispose();
  disposables.Dispose();
}

// The ball counter's label shows 0 once the level is lost, so the best count is watched from the
// start, once a frame, for as long as the counter lives.
void FailLineText::WatchLevel() {
  // The last level's watch and counts go first, because a level without a ball counter returns
  // early and would otherwise keep them.
  watch.Dispose();
  ballsStart = ballsBest = 0;
  BallCounter* counter = App().FindObjectOfType<BallCounter>();
  if (!counter) return;
  ballsStart = ballsBest = counter->BallCount();
  engine::Ref<BallCounter> ref(counter);
  watch = engine::ValueWatches::Of(App()).Add(counter->Owner(), [this, ref] {
    // Counts read after the level has ended are ignored, so the best can only rise during play.
    if (const BallCounter* c = ref.Get(); c && !c->LevelEnded()) ballsBest = std::max(ballsBest, c->BallCount());
  });
}

FailStanding FailLineText::Standing() const {
  FailStanding s;
  engine::Application& app = App();
  if (const BallCounter* counter = app.FindObjectOfType<BallCounter>()) {
    s.ballsTarget = counter->targetBallCount;
    s.ballsStart = ballsStart;
    // The current count is taken in as well, in case it rose after the watch last ran.
    s.ballsBest = std::max(ballsBest, counter->BallCount());
  }
  // Filled only when the level has this rule, so an empty value means no such goal while 0 means
  // none left.
  if (app.FindObjectOfType<DestructibleStoneCounter>()) s.stonesLeft = hud::CountOnTable(app, "DestructibleStone");
  if (app.FindObjectOfType<BladerollLevelManager>()) s.ballsLeft = hud::CountOnTable(app, Pinball::kTag);
  s.oneBallLoses = app.FindObjectOfType<LoseOnDestruction>() != nullptr;
  // Either source is enough: a LoseOnDestruction anywhere, or one area with its flag set.
  for (const DestructionArea* area : app.FindObjectsOfType<DestructionArea>())
    s.oneBallLoses = s.oneBallLoses || area->loseOnDestruction;
  for (const ChibiKiller* killer : app.FindObjectsOfType<ChibiKiller>())
    if (killer->KilledBill()) s.characterHit = true;
  return s;
}
