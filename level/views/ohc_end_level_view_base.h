#pragma once
// An end screen (success or fail): hidden from before its first frame, it shows a while after
// the level ends and offers a next and a restart button. A hidden end screen keeps its bus
// subscriptions, and its Show activates its object again. Destroying it cancels a pending
// delayed show.

#include <optional>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/button.h"
#include "level/views/ohc_base_view.h"

class OhcEndLevelViewBase : public OhcBaseView {
 public:
  virtual float DefaultShowViewDelaySeconds() const { return defaultShowViewDelaySeconds; }
  virtual void SetDefaultShowViewDelaySeconds(float seconds) { defaultShowViewDelaySeconds = seconds; }

  // Before the first frame: subscribe, then Hide.
  void Start() override;
  void OnDestroy() override;

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcBaseView>()
        .Field("defaultShowViewDelaySeconds", &OhcEndLevelViewBase::defaultShowViewDelaySeconds)
        .Field("nextButton", &OhcEndLevelViewBase::nextButton)
        .Field("restartButton", &OhcEndLevelViewBase::restartButton);
  }

 protected:
  virtual engine::Button* NextButton() const { return nextButton.Get(); }
  virtual void SetNextButton(engine::Button* value) { nextButton = value; }
  virtual engine::Button* RestartButton() const { return restartButton.Get(); }
  virtual void SetRestartButton(engine::Button* value) { restartButton = value; }
  virtual engine::SubscriptionBag& Disposables() { return disposables_; }

  // Click handlers on the buttons that are set. A handler that fails is logged with this view
  // as context; the frame goes on.
  virtual void RegisterEventHandlers();
  // Disposes the subscriptions (and a pending delayed show), then removes the click handlers.
  virtual void UnRegisterEventHandlers();
  virtual void HandleOnNextButtonClick() {}
  virtual void HandleOnRestartButtonClick() {}
  // Shows after `showViewDelaySeconds` when given, else after DefaultShowViewDelaySeconds, on
  // game time.
  virtual void ShowWithDelay(std::optional<engine::TimeSpan> showViewDelaySeconds = std::nullopt);

  float defaultShowViewDelaySeconds = 0.75f;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> restartButton;

 private:
  struct Listening {
    engine::Ref<engine::Button> button;
    int id = 0;
  };
  void Listen(engine::Button* button, void (OhcEndLevelViewBase::*handler)());

  engine::SubscriptionBag disposables_;
  std::vector<Listening> listening_;
};
