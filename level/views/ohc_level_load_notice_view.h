#pragma once
// A small label that tells the player a level could not be loaded and was skipped, or that no
// level could be loaded: it shows OhcLevelLoadStatus's message until the player starts a
// level. Placed on the persistent UI of the start scene.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/text_label.h"

class OhcLevelLoadNoticeView : public engine::Component {
 public:
  void Start() override;
  void Update() override { Refresh(); }
  void OnDestroy() override { subscriptions_.Clear(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("txtNotice", &OhcLevelLoadNoticeView::txtNotice);
  }

  engine::Ref<engine::TextLabel> txtNotice;

 private:
  void Refresh();

  engine::SubscriptionBag subscriptions_;
};
