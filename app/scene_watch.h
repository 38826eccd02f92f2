#pragma once
// --watch, for level designers: when a file the current level was made from (its scene file,
// or a template or data asset it uses) changes on disk, the level is loaded again in place.
//
//   SceneWatch::Of(app).SetSettings({.firstWatchedBuildIndex = 1});  // made and added to the frame on first use
//
// Every pollSeconds of real time it compares the modification times (and sizes) of the files
// the loaded scenes were made from (Scene::SourceFiles). When one changed, the scene is read,
// checked and built aside first, as `pinball validate` does:
// - sound: the changed templates and data assets are read anew (Resources::Forget) and the
//   scene is loaded again (single mode, at the end of the frame; the level flow announces it
//   like any level load, so its start screen shows);
// - broken: the scene that runs stays as it is, and the problems ("file: json-path: what") are
//   logged as an error and shown in a notice across the top of the screen until an edit loads.
// Nothing is looked at while a scene load is on its way. Scenes made by code have no files.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/data/load_error.h"
#include "engine/reactive/subscription.h"

namespace engine {
class Scene;
class SceneObject;
class TextLabel;
}  // namespace engine

namespace app {

struct SceneWatchSettings {
  double pollSeconds = 0.5;        // real time between two looks at the files
  int firstWatchedBuildIndex = 0;  // scenes of the build before this one are not watched (the start scene)
  // Runs before a reload is asked for (the game hides its end screens there: the level starts over).
  std::function<void()> beforeReload;
};

class SceneWatch final : public engine::EngineSystem {
 public:
  explicit SceneWatch(engine::Application& app);
  ~SceneWatch() override;
  SceneWatch(const SceneWatch&) = delete;
  SceneWatch& operator=(const SceneWatch&) = delete;

  static SceneWatch& Of(engine::Application& app) { return app.State<SceneWatch>(); }
  void SetSettings(SceneWatchSettings settings) { settings_ = std::move(settings); }
  const SceneWatchSettings& Settings() const { return settings_; }

  // Looks at the files when pollSeconds of real time have passed since the last look.
  void BeginFrame() override;
  // Looks at the files now.
  void Check();

  // What the notice shows: empty while the watched scenes load, else why the last edit did not.
  const std::string& Notice() const { return notice_; }
  int Reloads() const { return reloads_; }

 private:
  struct Stamp {
    bool exists = false;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp StampOf(const std::string& file) const;
  // Reads, checks and builds the scene aside; empty when it is sound.
  std::vector<engine::LoadProblem> Try(const engine::Scene& scene, const std::set<std::string>& changed);
  void Show(const std::string& text);

  engine::Application& app_;
  SceneWatchSettings settings_;
  std::chrono::steady_clock::time_point lastLook_;
  bool looked_ = false;
  std::map<std::string, Stamp> stamps_;  // the watched files as last seen
  std::string notice_;
  engine::Ref<engine::SceneObject> noticeObject_;
  engine::Ref<engine::TextLabel> noticeLabel_;
  int reloads_ = 0;
  engine::Subscription loaded_;
};

}  // namespace app
