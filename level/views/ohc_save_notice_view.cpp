/*
 * Polls the save status every frame and sets the label only when its text differs from the wanted
 * one.
 */
#include "level/views/ohc_save_notice_view.h"

#include "engine/core/application.h"
#include "level/services/ohc_save_status.h"

void OhcSaveNoticeView::Refresh() {
  engine::TextLabel* label = txtNotice.Get();
  if (!label) return;
  const std::string& wanted = OhcSaveStatus::Of(App()).Failing() ? text : std::string();
  if (label->Text() != wanted) label->SetText(wanted);
}
