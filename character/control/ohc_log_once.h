#pragma once
// A warning that a component writes once in its life: a controller that misses a collaborator says so the
// first time it is asked to act, not on every frame.

#include <string_view>

#include "engine/core/application.h"
#include "engine/core/component.h"

class OhcLogOnce {
 public:
  // Writes the warning with the component as context unless this slot wrote it before.
  void Warn(const engine::Component& context, std::string_view message) {
    if (written_) return;
    written_ = true;
    context.App().GetLog().Warning(message, &context);
  }

 private:
  bool written_ = false;
};
