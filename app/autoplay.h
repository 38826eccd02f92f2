#pragma once
// The autoplay bot (--autoplay): an input source that plays the game like a player would.
//
// - When a level has loaded it starts it with a tap (again after a while if the level did not
//   start, for a start screen still fading in).
// - While the level runs it watches the live balls (tag "Pinball", Pinball enabled, not on
//   their way out) and the flippers (tag "Flipper"): when a ball comes down toward a flipper at
//   rest, within reach of its blade a short look-ahead from now, it taps at that flipper's
//   position on screen (projected with the main camera). Like a person it sometimes reacts too
//   late: a seeded share of such moments is let go, a share that grows the longer a level runs
//   (no one juggles the same balls for ever).
// - Once the level is decided it presses the end screen's buttons: a short human delay after a
//   button has become clickable it taps its centre; "next" after a win, after a loss "restart"
//   or "next" as the random source decides (so a long run shows both).
//
// Every choice draws on the bot's own random source, seeded from the application's seed, so a run
// with the same seed repeats exactly, and the game's own random draws (a ball's launch tilt) are
// the same whether the bot or a recording of it (--record, then --input) plays.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input_source.h"
#include "engine/math/math.h"
#include "engine/math/random.h"
#include "engine/reactive/subscription.h"

namespace engine {
class Application;
class Button;
class SceneObject;
}  // namespace engine
class Flipper;
class Pinball;

namespace app {

struct AutoplaySettings {
  float missRate = 0.15f;          // share of approaches the bot lets go
  float fatiguePerSecond = 0.01f;  // the share grows by this for every second of a level's play
  float lookAheadSeconds = 0.06f;  // how far ahead it extrapolates a ball's flight
  float reach = 0.6f;              // world units from the blade within which a ball is struck
  float risingSpeed = 1.0f;        // a ball going up faster than this is left alone
  float missHoldSeconds = 0.5f;    // after letting an approach go, that flipper stays still this long
  double startDelayMin = 0.4,
         startDelayMax = 0.9;      // seconds from a level's load to the start tap
  double startRetrySeconds = 1.5;  // a start tap that started nothing is repeated
  double buttonDelayMin = 0.5,
         buttonDelayMax = 1.1;      // seconds a button is clickable before the tap
  double buttonRetrySeconds = 1.5;  // a pressed button that changed nothing
  float restartChance = 0.5f;       // after a loss: restart rather than next
};

class AutoplayInput final : public engine::InputSource {
 public:
  explicit AutoplayInput(engine::Application& app, AutoplaySettings settings = {});
  ~AutoplayInput() override;
  AutoplayInput(const AutoplayInput&) = delete;
  AutoplayInput& operator=(const AutoplayInput&) = delete;

  void Poll(engine::Input& input) override;

  // What the bot has done so far.
  int StartTaps() const { return startTaps_; }
  int FlipperTaps() const { return flipperTaps_; }
  int MissedApproaches() const { return missed_; }
  int ButtonTaps() const { return buttonTaps_; }

 private:
  enum class Phase { Waiting, Loaded, Playing, Ended };
  struct Hold {
    engine::Ref<engine::SceneObject> flipper;
    double until = 0.0;
  };

  void OnLoaded();
  void OnStarted();
  void OnDecided(bool won);
  void Tap(engine::Input& input, engine::Vec2 screen);
  void PlayFlippers(engine::Input& input, double now);
  void PressButtons(engine::Input& input, double now);
  bool Held(const engine::SceneObject& flipper, double now);
  void HoldFlipper(engine::SceneObject& flipper, double until);
  double Delay(double min, double max);
  // The balls and flippers of the scenes, in search order; looked for again only when the
  // make-up of the scenes changed (engine::Application::HierarchyVersion).
  void FindPieces();

  engine::Application& app_;
  AutoplaySettings settings_;
  engine::Random rng_;
  engine::SubscriptionBag subscriptions_;
  Phase phase_ = Phase::Waiting;
  bool won_ = false;
  bool chooseRestart_ = false;
  double nextStartTap_ = 0.0;
  double startedAt_ = 0.0;
  std::vector<Hold> holds_;
  engine::Ref<engine::Button> button_;  // the button the bot means to press
  double buttonDue_ = 0.0;
  double nextButtonTap_ = 0.0;
  int nextFinger_ = 0;
  int startTaps_ = 0, flipperTaps_ = 0, missed_ = 0, buttonTaps_ = 0;
  bool piecesFound_ = false;
  uint64_t piecesVersion_ = 0;
  std::vector<std::pair<engine::SceneObject*, const Pinball*>> balls_;
  std::vector<std::pair<engine::SceneObject*, const Flipper*>> flippers_;
};

}  // namespace app
