/*
 * Adds a click handler to the base's registration and takes it off again on unregistering.
 */
#include "level/views/ohc_start_level_button_view.h"

#include "engine/core/application.h"

void OhcStartLevelButtonView::RegisterEventHandlers() {
  OhcStartLevelViewBase::RegisterEventHandlers();
  if (engine::Button* b = Button()) {
    // Remembers this very button, since SetButton may replace the current one before the handler
    // is removed.
    listenedButton_ = b;
    listenerId_ = b->AddClickListener([this] { App().Guard(this, [this] { StartLevel(); }); });
  }
}

void OhcStartLevelButtonView::UnRegisterEventHandlers() {
  OhcStartLevelViewBase::UnRegisterEventHandlers();
  if (listenedButton_) listenedButton_->RemoveClickListener(listenerId_);
  listenedButton_.Reset();
}
