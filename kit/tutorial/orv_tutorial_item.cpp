/*
 * Switches a tutorial step between running and completed, then tells its listeners through the
 * matching Invoke method.
 */
#include "kit/tutorial/orv_tutorial_item.h"

#include "engine/core/scene_object.h"

OrvTutorialItemIdentifier* OrvTutorialItem::Identifier() {
  if (!identifier) identifier = Owner().GetComponent<OrvTutorialItemIdentifier>();
  return identifier.Get();
}

void OrvTutorialItem::Complete() {
  isCompleted = true;
  isRunning = false;
  // Comes last because a listener may start the next step before this call returns.
  InvokeOnCompleted();
}

void OrvTutorialItem::Execute() {
  isCompleted = false;
  isRunning = true;
  InvokeOnStarted();
}

void OrvTutorialItem::InvokeOnCompleted() {
  if (OnCompleted.ListenerCount() > 0) OnCompleted.Raise();
}

void OrvTutorialItem::InvokeOnStarted() {
  if (OnStarted.ListenerCount() > 0) OnStarted.Raise();
}
