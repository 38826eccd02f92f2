#pragma once
// Destroys its object a number of seconds of game time after the object is created: for
// effects and debris that must not pile up.

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

class DestroyAfter : public Component {
 public:
  float seconds = 1.0f;

  void Start() override { StartRoutine(Countdown()); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("seconds", &DestroyAfter::seconds);
  }

 private:
  Routine Countdown() {
    co_await WaitSeconds(seconds);
    Owner().Destroy();
  }
};

}  // namespace engine
