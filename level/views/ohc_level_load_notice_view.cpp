/*
 * Mirrors the load status message into a label by polling. The start event clears the message at
 * its source, and the next Refresh carries that to the label.
 */
#include "level/views/ohc_level_load_notice_view.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "level/events/ohc_level_events.h"
#include "level/services/ohc_level_load_status.h"

void OhcLevelLoadNoticeView::Start() {
  engine::Application& app = App();
  subscriptions_.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnStart>().Subscribe(
      [&app](const OhcLevelEvents::OnStart&) { OhcLevelLoadStatus::Of(app).ClearMessage(); }));
  Refresh();
}

void OhcLevelLoadNoticeView::Refresh() {
  engine::TextLabel* label = txtNotice.Get();
  if (!label) return;
  const std::string& wanted = OhcLevelLoadStatus::Of(App()).Message();
  // Compared first, so the label is set on a change and not every frame.
  if (label->Text() != wanted) label->SetText(wanted);
}
