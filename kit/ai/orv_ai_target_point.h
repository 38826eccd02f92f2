#pragma once
// Marks a candidate target for the random target controllers: every active point in the scene is one.
// `IsEmpty` is a flag for the game to keep (whether the spot is free); the controllers do not read it.
//
//   {"name": "Spot", "position": [3, 0, 2], "components": [{"type": "OrvAITargetPoint"}]}

#include "engine/core/component.h"

class OrvAITargetPoint : public engine::Component {
 public:
  OrvAITargetPoint() { SetUsesFrameHooks(false); }

  bool IsEmpty() const { return isEmpty; }
  void SetIsEmpty(bool value) { isEmpty = value; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("IsEmpty", &OrvAITargetPoint::isEmpty);
  }

 private:
  bool isEmpty = true;
};
