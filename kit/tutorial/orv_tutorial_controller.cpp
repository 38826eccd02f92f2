#include "kit/tutorial/orv_tutorial_controller.h"

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "kit/tutorial/orv_tutorial_item_identifier.h"

void OrvTutorialController::OnEnable() { Open(); }

void OrvTutorialController::OnDestroy() { completion_.Dispose(); }

void OrvTutorialController::Open() {
  // Code listeners go (the controller's own from an earlier run among them); those wired in the scene stay.
  if (btnOk) btnOk->RemoveAllClickListeners();
  if (btnQuit) btnQuit->RemoveAllClickListeners();
  currentItemDefinition.reset();
  index = -1;
  // A run begins with OK and no step, also after a run that ended without Close.
  ShowOk(true);
  if (indicator) indicator->Owner().SetActive(false);
  // The panel's home is where it was when the first run opened: a run that ended without Close (its object
  // disabled mid-step) leaves the panel parked at a step point, which must not become its home.
  if (pnlInfo && !initialInfoPanelParent)
    if (engine::Transform* parent = pnlInfo->GetTransform().Parent()) initialInfoPanelParent = &parent->Owner();
  engine::Ref<OrvTutorialController> self(this);
  if (btnOk)
    btnOk->AddClickListener([self] {
      if (self) self->NextTutorialItem();
    });
  if (btnQuit)
    btnQuit->AddClickListener([self] {
      if (self) self->Close();
    });
  ReportMissingParts();
}

void OrvTutorialController::ReportMissingParts() {
  auto report = [&](bool present, const char* name) {
    if (!present) App().GetLog().Error(std::string("The tutorial has no ") + name + ": it is left out", this);
  };
  report(static_cast<bool>(pnlInfo), "pnlInfo");
  report(static_cast<bool>(btnOk), "btnOk");
  report(static_cast<bool>(btnQuit), "btnQuit");
  report(static_cast<bool>(txtInfo), "txtInfo");
  report(static_cast<bool>(txtTitle), "txtTitle");
  report(static_cast<bool>(indicator), "indicator");
}

void OrvTutorialController::Close() {
  completion_.Dispose();  // a closed run does not move on when its last item completes later
  if (indicator) indicator->Owner().SetActive(false);
  if (pnlInfo)
    if (engine::SceneObject* home = initialInfoPanelParent.Get()) pnlInfo->ParkUnder(*home);
  ShowOk(true);
  Owner().SetActive(false);
}

void OrvTutorialController::SetInitialInfoText(const std::string& value) { WriteInfo(value); }

void OrvTutorialController::SetTitleText(const std::string& value) {
  if (!txtTitle) {
    App().GetLog().Error("The tutorial has no txtTitle to show \"" + value + "\"", this);
    return;
  }
  txtTitle->SetText(value);
}

void OrvTutorialController::WriteInfo(const std::string& value) {
  if (txtInfo) txtInfo->SetText(value);
}

void OrvTutorialController::ShowOk(bool shown) {
  if (btnOk) btnOk->Owner().SetActive(shown);
}

void OrvTutorialController::NextTutorialItem() {
  while (true) {
    completion_.Dispose();
    isWaitingForTouchEnd = false;
    ++index;
    const int count = static_cast<int>(tutorialItemDefinitions.size());
    if (index == count) {
      ShowOk(true);
      if (indicator) indicator->Owner().SetActive(false);
      WriteInfo(lastInfoText);
      return;
    }
    if (index > count) {
      Close();
      return;
    }
    const OrvTutorialItemDefinition definition = tutorialItemDefinitions[static_cast<size_t>(index)];
    if (!definition.IsEnabled()) continue;
    currentItem = ResolveItem(definition);
    OrvTutorialItem* item = currentItem.Get();
    if (!item) {
      // The run halts here: the last step's panel, indicator, text and OK stay as they are.
      App().GetLog().Error("Tutorial step " + std::to_string(index) + " (id \"" + definition.Id() +
                               "\") has no item: set tutorialItem, an identifier with its id, or an item on its "
                               "target",
                           this);
      return;
    }
    if (!item->IsEnabled()) continue;

    currentItemDefinition = definition;
    ShowOk(false);
    ParkIndicator(definition.IndicatorPoint());
    if (engine::RectTransform* point = definition.InfoPanelPoint()) ParkInfoPanel(point->Owner());
    engine::Ref<OrvTutorialController> self(this);
    completion_ = item->OnCompleted.Add([self] {
      if (self) self->NextTutorialItem();
    });
    const int step = index;
    item->Execute();
    // An item that completed inside Execute has moved the run on: its successor's text (or the last text) is
    // already shown and must not be written over.
    if (index == step && currentItem.Get() == item) WriteInfo(item->Text());
    return;
  }
}

void OrvTutorialController::ParkIndicator(engine::RectTransform* point) {
  if (!indicator) return;
  if (!point) {
    // A step that points at nothing shows no indicator.
    indicator->Owner().SetActive(false);
    return;
  }
  indicator->Owner().SetActive(true);
  indicator->ParkUnder(*point);
}

void OrvTutorialController::ParkInfoPanel(engine::SceneObject& point) {
  if (pnlInfo) pnlInfo->ParkUnder(point);
}

OrvTutorialItem* OrvTutorialController::ResolveItem(const OrvTutorialItemDefinition& definition) const {
  if (OrvTutorialItem* item = definition.TutorialItem()) return item;
  for (OrvTutorialItemIdentifier* identifier : App().FindObjectsOfType<OrvTutorialItemIdentifier>()) {
    if (identifier->Id() != definition.Id()) continue;
    if (auto* item = identifier->Owner().GetComponent<OrvTutorialItem>()) return item;
    break;  // only the first identifier with the id counts
  }
  if (engine::RectTransform* target = definition.Target())
    if (auto* item = target->Owner().GetComponent<OrvTutorialItem>()) return item;
  return nullptr;
}

engine::RectTransform* OrvTutorialController::CurrentItemTarget() const {
  if (currentItemDefinition)
    if (engine::RectTransform* target = currentItemDefinition->Target()) return target;
  if (OrvTutorialItem* item = currentItem.Get()) return item->Target();
  return nullptr;
}

void OrvTutorialController::QuitByTap() {
  if (engine::Button* quit = btnQuit.Get()) {
    quit->Click();
    return;
  }
  Close();  // no quit button to click: a tap outside still closes
}

void OrvTutorialController::Update() {
  engine::RectTransform* target = CurrentItemTarget();
  if (!target || !currentItemDefinition || !currentItemDefinition->IsAutoHandled()) return;
  const engine::Input& input = engine::Input::Of(App());
  if (input.TouchCount() < 1) return;
  const engine::TouchPhase phase = input.GetTouch(0).phase;
  if (isWaitingForTouchEnd) {
    if (phase == engine::TouchPhase::Ended) {
      isWaitingForTouchEnd = false;
      if (OrvTutorialItem* item = currentItem.Get()) item->Complete();
    } else if (phase == engine::TouchPhase::Canceled) {
      isWaitingForTouchEnd = false;  // a cancelled touch completes nothing, and is no longer awaited
    }
    return;
  }
  if (phase != engine::TouchPhase::Began) return;
  if (target->ContainsScreenPoint(input.MousePosition())) {
    isWaitingForTouchEnd = true;
  } else {
    isWaitingForTouchEnd = false;
    QuitByTap();
  }
}
