#pragma once
// Shows its object exactly while a UI group's alpha is above 0: the alpha is watched once per frame from
// before the first frame on, and the object is deactivated at alpha 0 and activated again above it. The watch
// runs outside the object, so it still sees the alpha rise while the object is inactive.
//
//   {"type": "OrvSetActiveByCanvasGroupAlpha", "canvasGroup": {"ref": "panel"}}
//
// The group is canvasGroup, else the one on the same object, added when there is none. The watch ends when
// this component is destroyed (or the group is).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/ui_group.h"

class OrvSetActiveByCanvasGroupAlpha : public engine::Component {
 public:
  OrvSetActiveByCanvasGroupAlpha() { SetUsesFrameHooks(false); }

  // canvasGroup, else the group on this object, added if there is none (remembered).
  virtual engine::UiGroup& CanvasGroup();
  virtual void SetCanvasGroup(engine::UiGroup* group) { canvasGroup = group; }
  virtual engine::SubscriptionBag& Disposables() { return disposables; }

  void Start() override;
  void OnDestroy() override;

  virtual void RegisterEventHandlers();
  virtual void UnRegisterEventHandlers();

  template <class B>
  static void Reflect(B& t) {
    t.Field("canvasGroup", &OrvSetActiveByCanvasGroupAlpha::canvasGroup);
  }

 protected:
  engine::Ref<engine::UiGroup> canvasGroup;
  engine::SubscriptionBag disposables;
};
