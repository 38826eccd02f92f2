#pragma once
// One step of a tutorial at run time. The tutorial controller starts it (Execute) when the step comes up and
// moves on when it completes; a step that the controller does not watch for taps is completed by other code
// calling Complete(), or by a designer-wired event:
//
//   "onClick": [{"target": "playStep", "component": "OrvTutorialItem", "operation": "Complete"}]
//
// Text is the info text shown while the step runs; the scene may give it ("text"), code may change it (a
// handler's WhenStarted, say); the library itself never writes it. OnStarted and OnCompleted are raised after
// the state changed.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reactive/signal.h"
#include "engine/ui/rect_transform.h"
#include "kit/tutorial/orv_tutorial_item_identifier.h"

class OrvTutorialItem : public engine::Component {
 public:
  OrvTutorialItem() { SetUsesFrameHooks(false); }

  // A disabled item is skipped like a disabled definition.
  virtual bool IsEnabled() const { return isEnabled; }
  // The item's own target: what a tap must land in when its definition names none.
  virtual engine::RectTransform* Target() const { return target.Get(); }
  // The identifier set in the scene, else the one on this object (looked up on first read and kept).
  virtual OrvTutorialItemIdentifier* Identifier();

  bool IsCompleted() const { return isCompleted; }
  bool IsRunning() const { return isRunning; }
  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  // Not running, completed, then OnCompleted.
  virtual void Complete();
  // Running, not completed, then OnStarted.
  virtual void Execute();
  // Raise the events when anyone listens.
  virtual void InvokeOnCompleted();
  virtual void InvokeOnStarted();

  engine::Signal<> OnCompleted;
  engine::Signal<> OnStarted;

  bool isEnabled = true;
  engine::Ref<engine::RectTransform> target;
  engine::Ref<OrvTutorialItemIdentifier> identifier;

  template <class B>
  static void Reflect(B& t) {
    t.Field("isEnabled", &OrvTutorialItem::isEnabled)
        .Field("target", &OrvTutorialItem::target)
        .Field("identifier", &OrvTutorialItem::identifier)
        .Field("text", &OrvTutorialItem::text)
        .Operation("Complete", &OrvTutorialItem::Complete)
        .Operation("Execute", &OrvTutorialItem::Execute);
  }

 protected:
  bool isCompleted = false;
  bool isRunning = false;
  std::string text;
};
