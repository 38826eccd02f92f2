#pragma once
// One step of a tutorial as the designer lists it in the controller: which item runs the step (a direct
// reference, else the item whose identifier has this id, else the item on the target's object), the UI element
// the step is about, and where the info panel and the pointing indicator are parked meanwhile.
//
//   {"id": "play", "target": {"ref": "btnPlay"}, "pnlInfoPoint": {"ref": "playInfo"},
//    "indicatorPoint": {"ref": "playHand"}}
//
// With isAutoHandled (the default) the controller finishes the step on a tap inside the target; otherwise only
// a call to the item's Complete() does.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

class OrvTutorialItem;

struct OrvTutorialItemDefinition {
  std::string id;
  engine::Ref<OrvTutorialItem> tutorialItem;
  bool isEnabled = true;
  bool isAutoHandled = true;
  engine::Ref<engine::RectTransform> target;
  engine::Ref<engine::RectTransform> pnlInfoPoint;
  engine::Ref<engine::RectTransform> indicatorPoint;

  const std::string& Id() const { return id; }
  OrvTutorialItem* TutorialItem() const { return tutorialItem.Get(); }
  bool IsEnabled() const { return isEnabled; }
  bool IsAutoHandled() const { return isAutoHandled; }
  engine::RectTransform* Target() const { return target.Get(); }
  engine::RectTransform* InfoPanelPoint() const { return pnlInfoPoint.Get(); }
  engine::RectTransform* IndicatorPoint() const { return indicatorPoint.Get(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("id", &OrvTutorialItemDefinition::id)
        .Field("tutorialItem", &OrvTutorialItemDefinition::tutorialItem)
        .Field("isEnabled", &OrvTutorialItemDefinition::isEnabled)
        .Field("isAutoHandled", &OrvTutorialItemDefinition::isAutoHandled)
        .Field("target", &OrvTutorialItemDefinition::target)
        .Field("pnlInfoPoint", &OrvTutorialItemDefinition::pnlInfoPoint)
        .Field("indicatorPoint", &OrvTutorialItemDefinition::indicatorPoint);
  }
};
