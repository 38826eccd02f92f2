#pragma once
// Marks a scene object that carries a tutorial step (OrvTutorialItem) with an id, so that a step definition of
// the tutorial controller can find the step by that id instead of by a direct reference:
//
//   {"name": "PlayStep", "components": [{"type": "OrvTutorialItemIdentifier", "id": "play"},
//                                        {"type": "OrvTutorialItem", "text": "Tap Play"}]}

#include <string>

#include "engine/core/component.h"

class OrvTutorialItemIdentifier : public engine::Component {
 public:
  OrvTutorialItemIdentifier() { SetUsesFrameHooks(false); }

  virtual const std::string& Id() const { return id; }

  std::string id;

  template <class B>
  static void Reflect(B& t) {
    t.Field("id", &OrvTutorialItemIdentifier::id);
  }
};
