#include "level/views/ohc_fake_level_index_text_view.h"

#include "core/prefs/orv_enum_prefs_ext.h"
#include "engine/core/application.h"
#include "level/ohc_level_info_entity.h"
#include "level/ohc_pref_keys.h"

std::string OhcFakeLevelIndexTextView::FormatNumber(const std::string& format, int value) {
  static constexpr std::string_view kPlaceholder = "{0}";
  const std::string number = std::to_string(value);
  std::string out;
  size_t from = 0;
  for (size_t at; (at = format.find(kPlaceholder, from)) != std::string::npos; from = at + kPlaceholder.size())
    out.append(format, from, at - from).append(number);
  return out.append(format, from, std::string::npos);
}

int OhcFakeLevelIndexTextView::FakeLevelIndex() const {
  const auto info = OrvEnumPrefsExt::GetObject<OhcLevelInfoEntity>(OhcPrefKeys::LevelInfo);
  return info ? info->FakeLevelIndex : 0;
}

void OhcFakeLevelIndexTextView::SetText(const std::string& value) {
  if (engine::TextLabel* label = FakeLevelIndexText()) label->SetText(value);
}

void OhcFakeLevelIndexTextView::Show() {
  SetText(FormatNumber(TextFormat(), FakeLevelIndex() + 1));
  OhcBaseView::Show();
  if (DurationToHide() > 0.0f) {
    engine::Application& app = App();
    hideDisposable_.Set(app.GetTimers().After(app.GetTime().time, DurationToHide(), engine::TimeKind::Scaled,
                                              [this] { App().Guard(this, [this] { Hide(); }); }));
  }
}

void OhcFakeLevelIndexTextView::Hide() {
  OhcBaseView::Hide();
  hideDisposable_.Dispose();
}
