#pragma once
// Tells the player what the level asks for, where they look: a goal line under the level's count
// ("Hit the gates: make 5 balls", "Break all stones: 3 left", "Cut every ball: 2 left"), a
// note when a character must be kept safe ("Keep the balls off your buddy!", or "Protect your
// buddy below!" while it is further down the table than the screen shows) or when losing one
// ball loses the level ("Don't lose a single ball!"), and a marker over every duplicator gate
// naming what it does ("x2"). It reads the level's own rules when the level loads, keeps the line up to date while it
// is played and hides everything once the level is decided.
//
//   {"name": "Goal", "persistent": true, "components": [{"type": "Canvas", "sortingOrder": 1},
//     {"type": "LevelGoalView", "goalText": {"ref": "goal", "component": "TextLabel"}, ...}]}

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/references.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

class LevelGoalView : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> goalText;
  engine::Ref<engine::TextLabel> noteText;
  // Shown while a level is played; holds the two lines.
  engine::Ref<engine::SceneObject> panel;
  // Where the markers go (a full-screen rectangle) and what each is a copy of (a RectTransform
  // with a TextLabel on it or below it).
  engine::Ref<engine::RectTransform> markerLayer;
  engine::TemplateRef markerTemplate;

  // The goal line for the level now; empty for a level without a known goal.
  std::string GoalLine() const;
  std::string NoteLine() const;
  size_t MarkerCount() const { return markers.size(); }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("goalText", &LevelGoalView::goalText)
        .Field("noteText", &LevelGoalView::noteText)
        .Field("panel", &LevelGoalView::panel)
        .Field("markerLayer", &LevelGoalView::markerLayer)
        .Field("markerTemplate", &LevelGoalView::markerTemplate);
  }

 private:
  struct Marker {
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> marker;
  };
  void ReadLevel();
  void ClearMarkers();
  void Show(bool visible);
  void PlaceMarkers();

  engine::SubscriptionBag disposables;
  std::vector<Marker> markers;
  bool playing = false;
};
