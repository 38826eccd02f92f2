/*
 * Shows the goal, a warning note and gate markers while a level is played. A load event rebuilds
 * the markers and turns the view on; from then on LateUpdate rewrites both texts and moves the
 * markers each frame. The playing flag, set only through Show, stops that work once the level is
 * decided or unloaded. Markers are copies owned by this view, which destroys them on unload, on
 * the next load and on its own destruction.
 */
#include "gameplay/hud/level_goal_view.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/events/level_decided.h"
#include "gameplay/hud/piece_rects.h"
#include "gameplay/obstacles/chibi.h"
#include "gameplay/obstacles/destructible_stone.h"
#include "gameplay/outcome/ball_counter.h"
#include "gameplay/outcome/ball_sensors.h"
#include "gameplay/outcome/level_rules.h"
#include "gameplay/pieces/duplicator_gate.h"
#include "gameplay/stages/bladeroll_level_manager.h"
#include "level/events/ohc_level_events.h"

namespace {

// A label on the object itself wins over one further down; callers must be ready for null.
engine::TextLabel* LabelOf(engine::SceneObject& o) {
  if (auto* label = o.GetComponent<engine::TextLabel>()) return label;
  return o.GetComponentInChildren<engine::TextLabel>();
}

}  // namespace

void LevelGoalView::Awake() {
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnLoad>().Subscribe(
      [this](const OhcLevelEvents::OnLoad&) { ReadLevel(); }));
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnUnLoad>().Subscribe([this](const OhcLevelEvents::OnUnLoad&) {
    ClearMarkers();
    Show(false);
  }));
  // A decided level only hides the view; the markers stay in the list until the next unload or
  // load clears them.
  OnLevelDecided(disposables, [this] { Show(false); });
  Show(false);
}

void LevelGoalView::OnDestroy() {
  disposables.Dispose();
  ClearMarkers();
}

// The first rule found names the goal, so a level with both a ball counter and stones shows the
// ball target. Stones and balls are recounted on each call, which lets the number fall during
// play.
std::string LevelGoalView::GoalLine() const {
  engine::Application& app = App();
  if (const BallCounter* counter = app.FindObjectOfType<BallCounter>())
    return "Hit the gates: make " + std::to_string(counter->targetBallCount) + " balls";
  if (app.FindObjectOfType<DestructibleStoneCounter>())
    return "Break all stones: " + std::to_string(hud::CountOnTable(app, "DestructibleStone")) + " left";
  if (app.FindObjectOfType<BladerollLevelManager>())
    return "Cut every ball: " + std::to_string(hud::CountOnTable(app, Pinball::kTag)) + " left";
  return "";
}

std::string LevelGoalView::NoteLine() const {
  bool losingABallLoses = App().FindObjectOfType<LoseOnDestruction>() != nullptr;
  for (const DestructionArea* area : App().FindObjectsOfType<DestructionArea>())
    losingABallLoses = losingABallLoses || area->loseOnDestruction;
  // With a ChibiKiller in the level the buddy's note takes the place of the lost-ball warning; the
  // two are never shown together.
  if (!App().FindObjectOfType<ChibiKiller>()) return losingABallLoses ? "Don't lose a single ball!" : "";
  // A buddy further down a tall table is not on the screen yet: the note says where it is.
  const engine::SceneObject* buddy = App().FindWithTag("Chibi");
  const engine::Camera* camera = engine::Camera::Main(App());
  if (buddy && camera) {
    // Only the buddy's origin is tested, so a model partly in view whose origin is past an edge
    // counts as off screen. A z of 0 or less means it is not in front of the camera.
    const engine::Vec3 s = camera->WorldToScreenPoint(buddy->GetTransform().Position());
    const engine::Vec2 size = camera->ScreenSize();
    if (s.z <= 0.0f || s.x < 0.0f || s.x > size.x || s.y < 0.0f || s.y > size.y) return "Protect your buddy below!";
  }
  return "Keep the balls off your buddy!";
}

void LevelGoalView::ClearMarkers() {
  // Only the copies are destroyed; the gates they point at belong to the level.
  for (Marker& m : markers)
    if (engine::SceneObject* o = m.marker.Get()) o->Destroy();
  markers.clear();
}

void LevelGoalView::Show(bool visible) {
  playing = visible;
  if (engine::SceneObject* p = panel.Get()) p->SetActive(visible);
  if (engine::RectTransform* layer = markerLayer.Get()) layer->Owner().SetActive(visible);
}

void LevelGoalView::ReadLevel() {
  // Clearing first keeps a load that had no unload before it from doubling the markers.
  ClearMarkers();
  Show(true);
  engine::RectTransform* layer = markerLayer.Get();
  const engine::SceneObject* original = markerTemplate.Get();
  if (layer && original) {
    for (DuplicatorGate* gate : App().FindObjectsOfType<DuplicatorGate>()) {
      engine::SceneObject& copy = App().Instantiate(*original, &layer->Owner().GetTransform());
      // The gate adds copies to the ball that enters, so copies = 1 reads "x2".
      if (engine::TextLabel* label = LabelOf(copy)) label->SetText("x" + std::to_string(gate->copies + 1));
      markers.push_back({engine::Ref<engine::SceneObject>(&gate->Owner()), engine::Ref<engine::SceneObject>(&copy)});
    }
  }
  // Run once now, so the texts and marker places are set before this load handler returns.
  LateUpdate();
}

void LevelGoalView::LateUpdate() {
  if (!playing) return;
  if (engine::TextLabel* goal = goalText.Get()) goal->SetText(GoalLine());
  if (engine::TextLabel* note = noteText.Get()) {
    note->SetText(NoteLine());
    // An empty note hides its whole object, not just the words.
    note->Owner().SetActive(!note->Text().empty());
  }
  PlaceMarkers();
}

// Each marker sits on its gate's centre as the main camera sees it (a camera that moves, as in a
// multi-stage level, takes the markers along).
void LevelGoalView::PlaceMarkers() {
  const engine::Camera* camera = engine::Camera::Main(App());
  const engine::RectTransform* layer = markerLayer.Get();
  if (!camera || !layer) return;
  const engine::UiRect area = layer->ScreenRect();
  const float scale = layer->ScaleFactor();
  for (Marker& m : markers) {
    engine::SceneObject* marker = m.marker.Get();
    if (!marker) continue;
    const engine::SceneObject* target = m.target.Get();
    // A gate that is gone gets z = -1 and so takes the same hidden path as one behind the camera.
    const engine::Vec3 s =
        target ? camera->WorldToScreenPoint(target->GetTransform().Position()) : engine::Vec3(0.0f, 0.0f, -1.0f);
    const bool seen = target && !target->IsDestroyRequested() && target->ActiveInHierarchy() && s.z > 0.0f;
    // Hidden rather than destroyed, so the marker returns if its gate is seen again.
    marker->SetActive(seen);
    if (!seen) continue;
    if (auto* rect = marker->GetComponent<engine::RectTransform>()) {
      rect->anchorMin = rect->anchorMax = engine::Vec2(0.0f);
      // Screen pixels become layer units measured from the layer's bottom-left corner: with the
      // corner at (0, 0) and a scale of 2, pixel (540, 960) becomes (270, 480).
      rect->anchoredPosition = (engine::Vec2(s) - area.Min()) / scale;
    }
  }
}
