#pragma once
// The base of step-specific reactions: placed beside an OrvTutorialItem, a derived handler hears when that item
// starts and completes. From before the first frame until its destruction it listens to the item (tutorialItem,
// else the item on its own object).
//
//   class ShowArrowHandler : public OrvTutorialItemHandlerBase {
//     void WhenStarted() override { arrow->SetActive(true); }
//     void WhenCompleted() override { arrow->SetActive(false); }
//   };

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reactive/subscription.h"
#include "kit/tutorial/orv_tutorial_item.h"

class OrvTutorialItemHandlerBase : public engine::Component {
 public:
  OrvTutorialItemHandlerBase() { SetUsesFrameHooks(false); }
  ~OrvTutorialItemHandlerBase() override = 0;

  // tutorialItem, else the item on this object (looked up on first read and kept).
  virtual OrvTutorialItem* TutorialItem();

  void Start() override;
  void OnDestroy() override;
  virtual void WhenCompleted() {}
  virtual void WhenStarted() {}

  engine::Ref<OrvTutorialItem> tutorialItem;

  template <class B>
  static void Reflect(B& t) {
    t.Field("tutorialItem", &OrvTutorialItemHandlerBase::tutorialItem);
  }

 protected:
  engine::Subscription completed;
  engine::Subscription started;
};
