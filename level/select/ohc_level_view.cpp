/*
 * Drives a level panel's label and button, either of which may be unset; apart from Initialize,
 * which warns, the methods then skip the missing part silently.
 */
#include "level/select/ohc_level_view.h"

#include <string>

#include "engine/core/application.h"

void OhcLevelView::SetValue(int index) {
  value = index;
  if (txtValue) txtValue->SetText(std::to_string(index + 1));
}

void OhcLevelView::Initialize(std::function<void()> onOpen) {
  if (!btn) {
    App().GetLog().Warning("The level panel has no button: it cannot open its level", this);
    return;
  }
  // Listeners add up, so initializing twice makes one click run both callbacks.
  btn->AddClickListener([onOpen = std::move(onOpen)] {
    if (onOpen) onOpen();
  });
}

void OhcLevelView::Lock() {
  if (btn) btn->interactable = false;
}

void OhcLevelView::UnLock() {
  if (btn) btn->interactable = true;
}

void OhcLevelView::Open() {
  if (btn) btn->Click();
}
