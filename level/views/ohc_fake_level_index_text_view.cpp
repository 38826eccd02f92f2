/*
 * Builds the label's text at each Show and can schedule its own Hide. The number comes from the
 * store, or from the live service record while saves are failing.
 */
#include "level/views/ohc_fake_level_index_text_view.h"

#include <limits>

#include "core/prefs/orv_enum_prefs_ext.h"
#include "engine/core/application.h"
#include "level/ohc_level_info_entity.h"
#include "level/ohc_pref_keys.h"
#include "level/services/ohc_level_info_service.h"
#include "level/services/ohc_save_status.h"

std::string OhcFakeLevelIndexTextView::FormatNumber(const std::string& format, int value) {
  static constexpr std::string_view kPlaceholder = "{0}";
  const std::string number = std::to_string(value);
  std::string out;
  size_t from = 0;
  // The search resumes after each placeholder in the format, so inserted digits are not scanned
  // again: "{0}/{0}" with 7 gives "7/7".
  for (size_t at; (at = format.find(kPlaceholder, from)) != std::string::npos; from = at + kPlaceholder.size())
    out.append(format, from, at - from).append(number);
  return out.append(format, from, std::string::npos);
}

int OhcFakeLevelIndexTextView::FakeLevelIndex() const {
  // While saves fail, the store holds an older record than the one being played.
  if (OhcSaveStatus::Of(App()).Failing()) {
    // When no service or no live record is found, the stored value below is used after all.
    if (auto* service = App().FindObjectOfType<OhcLevelInfoService>(true); service && service->LevelInfo())
      return service->LevelInfo()->FakeLevelIndex;
  }
  const auto info = OrvEnumPrefsExt::GetObject<OhcLevelInfoEntity>(OhcPrefKeys::LevelInfo);
  return info ? info->FakeLevelIndex : 0;
}

void OhcFakeLevelIndexTextView::SetText(const std::string& value) {
  if (engine::TextLabel* label = FakeLevelIndexText()) label->SetText(value);
}

void OhcFakeLevelIndexTextView::Show() {
  // The number the player sees; the largest index shows as the largest number, not beyond.
  const int index = FakeLevelIndex();
  // Index 0 gives number 1. The test is needed because adding 1 to the largest int would overflow,
  // which is undefined for signed integers.
  SetText(FormatNumber(TextFormat(), index < std::numeric_limits<int>::max() ? index + 1 : index));
  OhcBaseView::Show();
  if (DurationToHide() > 0.0f) {
    engine::Application& app = App();
    // The countdown begins together with the fade-in, not after it, and runs on game time, so a
    // pause holds back the hide but not the fade.
    hideDisposable_.Set(app.GetTimers().After(app.GetTime().time, DurationToHide(), engine::TimeKind::Scaled,
                                              [this] { App().Guard(this, [this] { Hide(); }); }));
  }
}

void OhcFakeLevelIndexTextView::Hide() {
  OhcBaseView::Hide();
  // Without this, the timer of an earlier show could hide a later one too soon.
  hideDisposable_.Dispose();
}
