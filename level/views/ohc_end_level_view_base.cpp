/*
 * Gives end screens their life cycle: Start registers and hides, a subclass's event handler calls
 * ShowWithDelay, and OnDestroy releases everything. Subscriptions and the timer share one bag, so
 * clearing it ends both.
 */
#include "level/views/ohc_end_level_view_base.h"

#include "engine/core/application.h"

void OhcEndLevelViewBase::Start() {
  // Registers before Hide, whose fade ends by deactivating the object.
  RegisterEventHandlers();
  Hide();
}

void OhcEndLevelViewBase::OnDestroy() { UnRegisterEventHandlers(); }

void OhcEndLevelViewBase::Listen(engine::Button* button, void (OhcEndLevelViewBase::*handler)()) {
  if (!button) return;
  const int id =
      button->AddClickListener([this, handler] { App().Guard(this, [this, handler] { (this->*handler)(); }); });
  // The button is kept with its id, so the handler is removed from the right one even if the
  // setter has since replaced it.
  listening_.push_back({engine::Ref<engine::Button>(button), id});
}

void OhcEndLevelViewBase::RegisterEventHandlers() {
  Listen(NextButton(), &OhcEndLevelViewBase::HandleOnNextButtonClick);
  Listen(RestartButton(), &OhcEndLevelViewBase::HandleOnRestartButtonClick);
}

void OhcEndLevelViewBase::UnRegisterEventHandlers() {
  Disposables().Clear();
  for (auto& l : listening_)
    if (l.button) l.button->RemoveClickListener(l.id);
  listening_.clear();
}

void OhcEndLevelViewBase::ShowWithDelay(std::optional<engine::TimeSpan> showViewDelaySeconds) {
  // A given delay of zero is honoured; only an absent one falls back to the default.
  const double delay =
      showViewDelaySeconds ? showViewDelaySeconds->TotalSeconds() : static_cast<double>(DefaultShowViewDelaySeconds());
  engine::Application& app = App();
  Disposables().Add(app.GetTimers().After(app.GetTime().time, delay, engine::TimeKind::Scaled,
                                          [this] { App().Guard(this, [this] { Show(); }); }));
}
