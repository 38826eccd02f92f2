#include "app/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/flippers/flipper.h"
#include "level/events/ohc_level_events.h"

namespace app {

namespace {

using engine::Vec2;
using engine::Vec3;

// The blade of a flipper at rest, in world space: from its pivot to the far end of its box.
struct Blade {
  Vec2 pivot{0.0f};
  Vec2 tip{0.0f};
};

Blade BladeOf(const engine::SceneObject& flipper) {
  const engine::Transform& t = flipper.GetTransform();
  Vec3 tipLocal(2.0f, 0.0f, 0.0f);
  if (const auto* box = flipper.GetComponent<engine::BoxCollider>()) {
    const Vec3 c = box->Center();
    int axis = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(c[i]) > std::fabs(c[axis])) axis = i;
    tipLocal = c;
    tipLocal[axis] += engine::Sign(c[axis]) * box->Size()[axis] * 0.5f;
  }
  const Vec3 pivot = t.Position(), tip = t.TransformPoint(tipLocal);
  return {Vec2(pivot.x, pivot.y), Vec2(tip.x, tip.y)};
}

// True when a ball at p is within reach of the blade and on its upper side.
bool InReach(const Blade& blade, Vec2 p, float reach) {
  const Vec2 d = blade.tip - blade.pivot;
  const float length2 = glm::dot(d, d);
  if (length2 <= 1e-8f) return glm::length(p - blade.pivot) < reach;
  const float along = std::clamp(glm::dot(p - blade.pivot, d) / length2, 0.0f, 1.0f);
  const Vec2 closest = blade.pivot + d * along;
  if (glm::length(p - closest) >= reach) return false;
  Vec2 up(-d.y, d.x);
  if (up.y < 0.0f) up = -up;
  return glm::dot(p - closest, up) > -0.1f;  // a ball below the blade cannot be hit up
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Whether the button's object, or one of its ancestors, is named like `word`.
bool NamedLike(const engine::Button& button, const std::string& word) {
  for (const engine::Transform* t = &button.GetTransform(); t; t = t->Parent())
    if (Lower(t->Owner().Name()).find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

// The bot's stream differs from the game's own for the same seed.
constexpr uint32_t kBotStream = 0x9E3779B9u;

AutoplayInput::AutoplayInput(engine::Application& app, AutoplaySettings settings)
    : app_(app), settings_(settings), rng_(app.Options().seed ^ kBotStream) {
  auto& broker = app_.Broker();
  subscriptions_.Add(broker.Subscribe<OhcLevelEvents::OnLoad>([this](const OhcLevelEvents::OnLoad&) { OnLoaded(); }));
  subscriptions_.Add(
      broker.Subscribe<OhcLevelEvents::OnStart>([this](const OhcLevelEvents::OnStart&) { OnStarted(); }));
  subscriptions_.Add(
      broker.Subscribe<OhcLevelEvents::OnSuccess>([this](const OhcLevelEvents::OnSuccess&) { OnDecided(true); }));
  subscriptions_.Add(
      broker.Subscribe<OhcLevelEvents::OnFail>([this](const OhcLevelEvents::OnFail&) { OnDecided(false); }));
}

AutoplayInput::~AutoplayInput() { subscriptions_.Dispose(); }

double AutoplayInput::Delay(double min, double max) {
  return static_cast<double>(rng_.Range(static_cast<float>(min), static_cast<float>(max)));
}

void AutoplayInput::OnLoaded() {
  phase_ = Phase::Loaded;
  nextStartTap_ = app_.GetTime().time + Delay(settings_.startDelayMin, settings_.startDelayMax);
  holds_.clear();
  button_ = nullptr;
}

void AutoplayInput::OnStarted() {
  if (phase_ != Phase::Loaded && phase_ != Phase::Waiting) return;
  phase_ = Phase::Playing;
  startedAt_ = app_.GetTime().time;
}

void AutoplayInput::OnDecided(bool won) {
  // The first outcome decides; rules that keep reporting change nothing.
  if (phase_ == Phase::Ended) return;
  phase_ = Phase::Ended;
  won_ = won;
  chooseRestart_ = !won && rng_.Value() < settings_.restartChance;
  button_ = nullptr;
  nextButtonTap_ = 0.0;
}

void AutoplayInput::Tap(engine::Input& input, Vec2 screen) {
  // Every tap is a finger of its own (its up waits for the next frame, when another tap may go
  // down); the input system gives the touches their ids.
  const int finger = nextFinger_;
  nextFinger_ = nextFinger_ == std::numeric_limits<int>::max() ? 0 : nextFinger_ + 1;
  input.Push(engine::InputEvent::Down(finger, screen));
  input.Push(engine::InputEvent::Up(finger, screen));
}

void AutoplayInput::Poll(engine::Input& input) {
  const double now = app_.GetTime().time;
  switch (phase_) {
    case Phase::Waiting:
      break;
    case Phase::Loaded:
      if (now + 1e-9 >= nextStartTap_) {
        // Upper middle of the screen: clear of the flippers and of the ball counter.
        Tap(input, Vec2(input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.6f));
        ++startTaps_;
        nextStartTap_ = now + settings_.startRetrySeconds;
      }
      break;
    case Phase::Playing:
      PlayFlippers(input, now);
      break;
    case Phase::Ended:
      PressButtons(input, now);
      break;
  }
}

bool AutoplayInput::Held(const engine::SceneObject& flipper, double now) {
  std::erase_if(holds_, [&](const Hold& h) { return !h.flipper.Get() || h.until <= now; });
  return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.flipper.Get() == &flipper; });
}

void AutoplayInput::HoldFlipper(engine::SceneObject& flipper, double until) { holds_.push_back({&flipper, until}); }

void AutoplayInput::FindPieces() {
  if (piecesFound_ && piecesVersion_ == app_.HierarchyVersion()) return;
  piecesFound_ = true;
  piecesVersion_ = app_.HierarchyVersion();
  balls_.clear();
  flippers_.clear();
  for (engine::SceneObject* object : app_.FindObjectsWithTag(Pinball::kTag))
    balls_.emplace_back(object, object->GetComponent<Pinball>());
  for (engine::SceneObject* object : app_.FindObjectsWithTag(Flipper::kTag))
    flippers_.emplace_back(object, object->GetComponent<Flipper>());
}

void AutoplayInput::PlayFlippers(engine::Input& input, double now) {
  const engine::Camera* camera = engine::Camera::Main(app_);
  if (!camera) return;
  const Vec3 gravity = engine::PhysicsWorld::Of(app_).Gravity();
  const float ahead = settings_.lookAheadSeconds;
  const float missRate =
      std::min(1.0f, settings_.missRate + settings_.fatiguePerSecond * static_cast<float>(now - startedAt_));

  FindPieces();
  std::vector<Vec2> coming;  // where the balls worth striking will be a moment from now
  for (const auto& [object, ball] : balls_) {
    if (!ball || !ball->Enabled() || object->IsDestroyRequested()) continue;  // parked or on its way out
    const Vec3 v = ball->Velocity();
    if (v.y > settings_.risingSpeed) continue;
    const Vec3 p = ball->Position() + v * ahead + gravity * (0.5f * ahead * ahead);
    coming.emplace_back(p.x, p.y);
  }
  if (coming.empty()) return;

  for (const auto& [object, flipper] : flippers_) {
    if (!flipper || !flipper->Enabled() || !flipper->IsAtRest() || Held(*object, now)) continue;
    const Blade blade = BladeOf(*object);
    const bool due =
        std::any_of(coming.begin(), coming.end(), [&](Vec2 p) { return InReach(blade, p, settings_.reach); });
    if (!due) continue;
    if (rng_.Value() < missRate) {
      ++missed_;
      HoldFlipper(*object, now + settings_.missHoldSeconds);
      continue;
    }
    const Vec3 screen = camera->WorldToScreenPoint(object->GetTransform().Position());
    if (screen.z <= 0.0f) continue;
    Tap(input, Vec2(screen.x, screen.y));
    ++flipperTaps_;
  }
}

void AutoplayInput::PressButtons(engine::Input& input, double now) {
  if (now < nextButtonTap_) return;
  const std::vector<engine::Ref<engine::Button>> clickable = engine::UiSystem::Of(app_).ClickableButtons();
  const std::string wanted = won_ || !chooseRestart_ ? "next" : "restart";
  engine::Button* pick = nullptr;
  for (const auto& ref : clickable)
    if (engine::Button* b = ref.Get();
        b && (NamedLike(*b, wanted) || (wanted == "restart" && NamedLike(*b, "retry")))) {
      pick = b;
      break;
    }
  if (!pick)
    for (const auto& ref : clickable)
      if ((pick = ref.Get())) break;
  if (!pick) {
    button_ = nullptr;
    return;
  }
  if (button_.Get() != pick) {
    // A button has just become the one to press: a person takes a moment to react.
    button_ = pick;
    buttonDue_ = now + Delay(settings_.buttonDelayMin, settings_.buttonDelayMax);
  }
  if (now + 1e-9 < buttonDue_) return;
  const auto* rect = pick->Owner().GetComponent<engine::RectTransform>();
  if (!rect) return;
  Tap(input, rect->ScreenRect().Center());
  ++buttonTaps_;
  nextButtonTap_ = now + settings_.buttonRetrySeconds;
  button_ = nullptr;
}

}  // namespace app
