#pragma once
// A step-by-step tutorial overlay, on the overlay's root object. Each time the object is enabled a run begins
// (Open): OK (btnOk) shows, the indicator hides, no step runs yet (the info panel keeps the text it has, or what
// SetInitialInfoText writes). Every press of OK starts the next enabled step of tutorialItemDefinitions: OK
// hides, the indicator and the info panel are parked at the step's points (RectTransform::ParkUnder; a step
// without an indicatorPoint hides the indicator), the step's item runs (Execute) and its Text fills txtInfo. The
// step ends when its item completes: on a tap that begins inside the step's target (for auto-handled steps; only
// where the tap begins counts, a cancelled touch completes nothing), or when other code calls the item's
// Complete(). After the last step OK shows again with the last info text; the next press of OK closes. While an
// auto-handled step is current (the last one too, on the last text) a tap that begins outside its target clicks
// btnQuit, which closes the tutorial (Close: indicator hidden, panel parked back under its home, OK shown, the
// overlay object deactivated). The panel's home is its parent at the first Open; put the panel's pivot on its
// home's pivot in the scene, since parking back drops any offset.
//
//   {"type": "OrvTutorialController", "pnlInfo": {"ref": "panel"}, "btnOk": {"ref": "ok"},
//    "btnQuit": {"ref": "quit"}, "txtInfo": {"ref": "info"}, "txtTitle": {"ref": "title"},
//    "indicator": {"ref": "hand"}, "lastInfoText": "Well done!",
//    "tutorialItemDefinitions": [{"id": "play", "target": {"ref": "btnPlay"},
//                                 "pnlInfoPoint": {"ref": "playInfo"}, "indicatorPoint": {"ref": "playHand"}}]}
//
// A definition whose item cannot be found (tutorialItem, else the first active identifier with its id, else the
// item on its target's object) halts the run there, with a logged error. Parts missing from the scene (buttons,
// labels, panel, indicator) are logged when the run opens and left out.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "kit/tutorial/orv_tutorial_item.h"
#include "kit/tutorial/orv_tutorial_item_definition.h"

class OrvTutorialController : public engine::Component {
 public:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // Ends the run and hides the overlay.
  virtual void Close();
  // Prepares a run (no step yet); called whenever the controller is enabled.
  virtual void Open();
  // Writes the text shown before the first step into txtInfo at once.
  virtual void SetInitialInfoText(const std::string& value);
  // The text shown after the last step.
  virtual void SetLastInfoText(const std::string& value) { lastInfoText = value; }
  virtual void SetTitleText(const std::string& value);
  // Moves to the next enabled step (what OK and a completed item do).
  virtual void NextTutorialItem();

  // Run-time state, for code that follows the run.
  int Index() const { return index; }
  bool IsWaitingForTouchEnd() const { return isWaitingForTouchEnd; }
  const std::string& LastInfoText() const { return lastInfoText; }
  OrvTutorialItem* CurrentItem() const { return currentItem.Get(); }
  const OrvTutorialItemDefinition* CurrentItemDefinition() const {
    return currentItemDefinition ? &*currentItemDefinition : nullptr;
  }
  engine::SceneObject* InitialInfoPanelParent() const { return initialInfoPanelParent.Get(); }

  std::vector<OrvTutorialItemDefinition> tutorialItemDefinitions;
  engine::Ref<engine::RectTransform> pnlInfo;
  engine::Ref<engine::Button> btnOk;
  engine::Ref<engine::Button> btnQuit;
  engine::Ref<engine::TextLabel> txtInfo;
  engine::Ref<engine::TextLabel> txtTitle;
  engine::Ref<engine::RectTransform> indicator;

  template <class B>
  static void Reflect(B& t) {
    t.Field("tutorialItemDefinitions", &OrvTutorialController::tutorialItemDefinitions)
        .Field("pnlInfo", &OrvTutorialController::pnlInfo)
        .Field("btnOk", &OrvTutorialController::btnOk)
        .Field("btnQuit", &OrvTutorialController::btnQuit)
        .Field("txtInfo", &OrvTutorialController::txtInfo)
        .Field("txtTitle", &OrvTutorialController::txtTitle)
        .Field("indicator", &OrvTutorialController::indicator)
        .Field("lastInfoText", &OrvTutorialController::lastInfoText)
        .Operation("Open", &OrvTutorialController::Open)
        .Operation("Close", &OrvTutorialController::Close)
        .Operation("NextTutorialItem", &OrvTutorialController::NextTutorialItem)
        .Operation("SetInitialInfoText", &OrvTutorialController::SetInitialInfoText)
        .Operation("SetLastInfoText", &OrvTutorialController::SetLastInfoText)
        .Operation("SetTitleText", &OrvTutorialController::SetTitleText);
  }

 protected:
  // The current definition's target, else the current item's, else null.
  engine::RectTransform* CurrentItemTarget() const;
  // The definition's item: tutorialItem, else the item beside the first active identifier with its id, else the
  // item on its target's object; null when there is none.
  virtual OrvTutorialItem* ResolveItem(const OrvTutorialItemDefinition& definition) const;
  // A tap began outside the current target.
  virtual void QuitByTap();
  virtual void ParkIndicator(engine::RectTransform* point);
  virtual void ParkInfoPanel(engine::SceneObject& point);
  void ShowOk(bool shown);
  void WriteInfo(const std::string& value);
  void ReportMissingParts();

  bool isWaitingForTouchEnd = false;
  int index = -1;
  std::string lastInfoText;
  engine::Ref<engine::SceneObject> initialInfoPanelParent;
  engine::Ref<OrvTutorialItem> currentItem;
  std::optional<OrvTutorialItemDefinition> currentItemDefinition;

 private:
  engine::Subscription completion_;  // the current item's OnCompleted
};
