#include "app/scene_watch.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/data/asset_files.h"
#include "engine/data/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace app {

namespace {

// The notice shows this many problems; the log has them all.
constexpr size_t kShownProblems = 6;
constexpr float kNoticeHeight = 300.0f;  // reference pixels

}  // namespace

SceneWatch::SceneWatch(engine::Application& app) : app_(app) {
  app_.AddSystem(*this, engine::SystemOrder::Game);
  // A scene's files are taken as they are when it has loaded: an edit saved right after counts.
  loaded_ = app_.Scenes().SceneLoaded().Subscribe([this](const engine::SceneLoadedEvent& e) {
    if (e.scene)
      for (const std::string& file : e.scene->SourceFiles()) stamps_[file] = StampOf(file);
  });
}

SceneWatch::~SceneWatch() {
  loaded_.Dispose();
  app_.RemoveSystem(*this);
}

void SceneWatch::BeginFrame() {
  const auto now = std::chrono::steady_clock::now();
  if (looked_ && std::chrono::duration<double>(now - lastLook_).count() < settings_.pollSeconds) return;
  Check();
}

SceneWatch::Stamp SceneWatch::StampOf(const std::string& file) const {
  Stamp stamp;
  std::error_code ec;
  const std::filesystem::path path = engine::AssetFile(engine::Resources::Of(app_).AssetDir(), file);
  if (!std::filesystem::is_regular_file(path, ec)) return stamp;
  stamp.time = std::filesystem::last_write_time(path, ec);
  if (ec) return stamp;
  stamp.size = std::filesystem::file_size(path, ec);
  stamp.exists = !ec;
  return stamp;
}

void SceneWatch::Check() {
  lastLook_ = std::chrono::steady_clock::now();
  looked_ = true;
  engine::SceneManager& scenes = app_.Scenes();
  // A level on its way (the next one, a restart, a reload) is looked at once it is there.
  if (scenes.HasPendingLoads()) return;

  std::vector<const engine::Scene*> watched;
  std::map<std::string, Stamp> seen;
  for (const engine::Scene* scene : scenes.LoadedScenes()) {
    if (scene->BuildIndex() < settings_.firstWatchedBuildIndex || scene->SourceFiles().empty()) continue;
    watched.push_back(scene);
    for (const std::string& file : scene->SourceFiles()) seen.emplace(file, StampOf(file));
  }
  std::set<std::string> changed;
  for (const auto& [file, stamp] : seen) {
    auto it = stamps_.find(file);
    if (it != stamps_.end() && !(it->second == stamp)) changed.insert(file);
  }
  // Files no scene uses any more are forgotten, new ones are taken as they are now.
  stamps_ = std::move(seen);
  if (changed.empty()) return;

  for (const engine::Scene* scene : watched) {
    std::set<std::string> mine;
    for (const std::string& file : scene->SourceFiles())
      if (changed.count(file)) mine.insert(file);
    if (mine.empty()) continue;
    std::string files;
    for (const std::string& file : mine) files += (files.empty() ? "" : ", ") + file;
    const std::vector<engine::LoadProblem> problems = Try(*scene, mine);
    if (!problems.empty()) {
      std::string text = scene->Name() + " was not reloaded (" + files + " changed); it plays on as it was:";
      for (const auto& p : problems) text += "\n" + p.ToString();
      app_.GetLog().Error(text);
      std::string shown = scene->Name() + " was not reloaded:";
      for (size_t i = 0; i < problems.size() && i < kShownProblems; ++i) shown += "\n" + problems[i].ToString();
      if (problems.size() > kShownProblems)
        shown += "\n(" + std::to_string(problems.size() - kShownProblems) + " more in the log)";
      Show(shown);
      continue;
    }
    app_.GetLog().Info("Reloading " + scene->Name() + ": " + files + " changed");
    Show("");
    ++reloads_;
    if (settings_.beforeReload) settings_.beforeReload();
    scenes.LoadScene(scene->BuildIndex());
    break;  // a single-mode load replaces every loaded scene
  }
}

std::vector<engine::LoadProblem> SceneWatch::Try(const engine::Scene& scene, const std::set<std::string>& changed) {
  engine::Resources& resources = engine::Resources::Of(app_);
  // The edited templates and data assets are read anew; what the running scene holds stays alive.
  for (const std::string& file : changed) resources.Forget(file);
  const engine::SceneSource* source = app_.Scenes().Source();
  if (!source) return {{scene.Path(), "", "no scene source to read it with"}};
  try {
    const std::shared_ptr<engine::PreparedScene> prepared = source->Prepare(scene.Path());
    // Built aside, never loaded and never live, so that problems found only while building
    // (a reference to a component of the wrong class) keep the old scene too.
    engine::Scene scratch(app_, scene.Name(), scene.Path(), scene.BuildIndex());
    source->Build(*prepared, scratch);
  } catch (const engine::SceneLoadError& e) {
    return e.Problems();
  } catch (const std::exception& e) {
    return {{scene.Path(), "", e.what()}};
  }
  return {};
}

void SceneWatch::Show(const std::string& text) {
  notice_ = text;
  if (text.empty()) {
    if (noticeObject_.Get()) noticeObject_.Get()->SetActive(false);
    return;
  }
  if (!noticeObject_.Get() || !noticeLabel_.Get()) {
    // Its own canvas across the top of the screen, in front of the game and under the log viewer.
    engine::SceneObject& root = app_.Scenes().PersistentScene().CreateObject("WatchNotice");
    root.AddComponent<engine::Canvas>().sortingOrder = 900;
    engine::SceneObject& panel = app_.Scenes().PersistentScene().CreateObject("Panel", &root.GetTransform());
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {0.0f, kNoticeHeight};
    auto& background = panel.AddComponent<engine::Image>();
    background.color = engine::Color(0.45f, 0.05f, 0.05f, 0.85f);
    background.raycastTarget = false;  // the game stays playable under it
    engine::SceneObject& label = app_.Scenes().PersistentScene().CreateObject("Text", &panel.GetTransform());
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    labelRect.FillParent();
    labelRect.sizeDelta = {-24.0f, -16.0f};
    auto& text = label.AddComponent<engine::TextLabel>();
    text.fontSize = 20.0f;
    text.alignment = engine::TextAlign::Left;
    noticeObject_ = &root;
    noticeLabel_ = &text;
  }
  noticeObject_.Get()->SetActive(true);
  noticeLabel_.Get()->SetText(text);
}

}  // namespace app
