#pragma once
// The start screen that starts the level on a click of its button.

#include "engine/ui/button.h"
#include "level/views/ohc_start_level_view_base.h"

class OhcStartLevelButtonView : public OhcStartLevelViewBase {
 public:
  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcStartLevelViewBase>().Field("button", &OhcStartLevelButtonView::button);
  }

 protected:
  virtual engine::Button* Button() const { return button.Get(); }
  virtual void SetButton(engine::Button* value) { button = value; }
  // The base's subscription, then a click handler on the button (when set) that starts.
  void RegisterEventHandlers() override;
  void UnRegisterEventHandlers() override;

  engine::Ref<engine::Button> button;

 private:
  engine::Ref<engine::Button> listenedButton_;
  int listenerId_ = 0;
};
