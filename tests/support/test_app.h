#pragma once
// Helpers for tests that run a real headless application.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/code_scene_source.h"

namespace testing_support {

inline constexpr double kFrame = 1.0 / 60.0;

inline engine::ApplicationOptions QuietOptions() {
  engine::ApplicationOptions o;
  o.echoLog = false;
  return o;
}

// Keeps every event published under exactly T.
template <class T>
class EventRecorder {
 public:
  explicit EventRecorder(engine::Application& app) {
    sub_ = app.Broker().Subscribe<T>([this](const T& e) { events.push_back(std::make_shared<T>(e)); });
  }
  ~EventRecorder() { sub_.Dispose(); }
  size_t Count() const { return events.size(); }
  const T& Last() const { return *events.back(); }
  std::vector<std::shared_ptr<T>> events;

 private:
  engine::Subscription sub_;
};

// A build of scenes made by code: Build({"Boot", "TutorialLevel0", "Level1"}) gives scenes
// with those names at build indexes 0, 1, 2, each filled by the function given for it (or empty).
inline engine::CodeSceneSource& UseCodeBuild(engine::Application& app, const std::vector<std::string>& names) {
  auto source = std::make_unique<engine::CodeSceneSource>();
  auto& ref = *source;
  std::vector<engine::BuildEntry> build;
  for (const auto& n : names) {
    build.push_back({"scenes/" + n + ".json", n});
    ref.Add("scenes/" + n + ".json", [](engine::Scene&) {});
  }
  app.Scenes().SetSource(std::move(source));
  app.Scenes().SetBuild(build);
  return ref;
}

}  // namespace testing_support
