/*
 * Start subscribes the handler to its item's two events, OnDestroy drops both subscriptions, and
 * in between each event is passed to the matching virtual hook.
 */
#include "kit/tutorial/orv_tutorial_item_handler_base.h"

#include "engine/core/application.h"
#include "engine/core/scene_object.h"

OrvTutorialItemHandlerBase::~OrvTutorialItemHandlerBase() = default;

OrvTutorialItem* OrvTutorialItemHandlerBase::TutorialItem() {
  if (!tutorialItem) tutorialItem = Owner().GetComponent<OrvTutorialItem>();
  return tutorialItem.Get();
}

void OrvTutorialItemHandlerBase::Start() {
  OrvTutorialItem* item = TutorialItem();
  if (!item) {
    App().GetLog().Error("No OrvTutorialItem to listen to: set tutorialItem or put one on this object", this);
    return;
  }
  // The lambdas hold a Ref and test it, so an event that arrives once the handler is gone calls
  // nothing.
  engine::Ref<OrvTutorialItemHandlerBase> self(this);
  completed = item->OnCompleted.Add([self] {
    if (self) self->WhenCompleted();
  });
  started = item->OnStarted.Add([self] {
    if (self) self->WhenStarted();
  });
}

void OrvTutorialItemHandlerBase::OnDestroy() {
  completed.Dispose();
  started.Dispose();
}
