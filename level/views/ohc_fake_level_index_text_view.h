#pragma once
// A fading label that shows the player-facing level number ("Level {0}" with the saved
// FakeLevelIndex plus 1) whenever it is enabled, read from the store at each show, and that
// can hide itself a set time after each show. It deactivates its own object only when
// canChangeVisibilitySelf is set.

#include <string>

#include "engine/reactive/subscription.h"
#include "engine/ui/text_label.h"
#include "level/views/ohc_base_view.h"

class OhcFakeLevelIndexTextView : public OhcBaseView {
 public:
  // Sets the text, fades in, and (with DurationToHide above 0) hides again that much later.
  void Show() override;
  // Fades out and cancels a pending hide.
  void Hide() override;

  virtual float DurationToHide() const { return durationToHide; }
  virtual void SetDurationToHide(float seconds) { durationToHide = seconds; }
  virtual const std::string& TextFormat() const { return textFormat; }
  virtual void SetTextFormat(std::string format) { textFormat = std::move(format); }

  void OnEnable() override { Show(); }
  void OnDestroy() override { UnRegisterEventHandlers(); }

  // `format` with every "{0}" replaced by `value` in decimal.
  static std::string FormatNumber(const std::string& format, int value);

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcBaseView>()
        .Field("textFormat", &OhcFakeLevelIndexTextView::textFormat)
        .Field("durationToHide", &OhcFakeLevelIndexTextView::durationToHide)
        .Field("txtFakeLevelIndex", &OhcFakeLevelIndexTextView::txtFakeLevelIndex)
        .Field("canChangeVisibilitySelf", &OhcFakeLevelIndexTextView::canChangeVisibilitySelf);
  }

 protected:
  bool CanChangeVisibilitySelf() const override { return canChangeVisibilitySelf; }
  void SetCanChangeVisibilitySelf(bool value) override { canChangeVisibilitySelf = value; }
  // The saved FakeLevelIndex, read from the store at every call; 0 without a record. While
  // saves fail, the progress record being played instead.
  virtual int FakeLevelIndex() const;
  virtual engine::TextLabel* FakeLevelIndexText() const { return txtFakeLevelIndex.Get(); }
  virtual void SetFakeLevelIndexText(engine::TextLabel* label) { txtFakeLevelIndex = label; }
  virtual void SetText(const std::string& value);
  virtual void UnRegisterEventHandlers() { hideDisposable_.Dispose(); }

  std::string textFormat = "Level {0}";
  float durationToHide = 0.0f;
  engine::Ref<engine::TextLabel> txtFakeLevelIndex;
  bool canChangeVisibilitySelf = false;

 private:
  engine::SubscriptionSlot hideDisposable_;
};
