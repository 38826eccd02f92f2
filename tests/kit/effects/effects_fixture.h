#pragma once
// A headless application with the kit's types registered, and a helper to follow a value frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/data/type_registry.h"
#include "kit/kit_types.h"
#include "tests/support/test_app.h"

namespace effects_test {

class EffectsTest : public ::testing::Test {
 protected:
  engine::Application app{testing_support::QuietOptions()};

  EffectsTest() { RegisterKitTypes(engine::TypeRegistry::Of(app)); }

  void Frames(int n) { app.RunFrames(n, testing_support::kFrame); }
  // The value after each of `n` frames.
  std::vector<float> Follow(int n, const std::function<float()>& read) {
    std::vector<float> seen;
    for (int i = 0; i < n; ++i) {
      Frames(1);
      seen.push_back(read());
    }
    return seen;
  }
  size_t Errors() { return app.GetLog().Count(engine::LogLevel::Error); }
};

}  // namespace effects_test
