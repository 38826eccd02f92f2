/*
 * Keeps the list of running scenes and carries out queued loads and unloads at one point of the
 * frame. A load request checks its index, reads the file at once or on a worker, and joins a
 * queue; ProcessPending later handles the unloads, then the loads that are due. Slot 0 of the
 * scene list is the persistent scene, made in the constructor, and the loops that start at 1 rely
 * on it staying there.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/application.h"

namespace engine {

SceneManager::SceneManager(Application& app) : app_(app) {
  auto persistent = std::make_unique<Scene>(app, "Persistent", "", -1);
  persistent->loaded_ = true;
  scenes_.push_back(std::move(persistent));
}

SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexOf(std::string_view nameOrPath) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == nameOrPath || build_[i].path == nameOrPath) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<SceneLoadOperation> SceneManager::Fail(std::string message, int buildIndex) {
  app_.GetLog().Error(message);
  auto op = std::make_shared<SceneLoadOperation>();
  op->isDone = true;
  op->failed = true;
  op->error = message;
  op->buildIndex = buildIndex;
  loadFailed_.OnNext(SceneLoadFailedEvent{buildIndex, std::move(message)});
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::Request(int buildIndex, LoadSceneMode mode, bool background) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild())
    return Fail("Scene with build index " + std::to_string(buildIndex) + " is not in the build (the build has " +
                std::to_string(SceneCountInBuild()) + " scenes)");
  if (!source_) return Fail("No scene source is set; cannot load scenes", buildIndex);
  Pending p{buildIndex, mode, background, app_.GetTime().frameCount, {}, std::make_shared<SceneLoadOperation>()};
  p.op->buildIndex = buildIndex;
  const std::string path = build_[buildIndex].path;
  // The worker holds a plain pointer, so the source must stay in place until the read is over. The
  // path is a copy, which keeps the worker off the build list.
  const SceneSource* source = source_.get();
  if (background) {
    p.prepared = std::async(std::launch::async, [source, path] { return source->Prepare(path); }).share();
  } else {
    // Prepare runs inside this call, but what it throws is stored rather than passed to the
    // caller. Finish meets it at get(), just as for a background load.
    std::promise<std::shared_ptr<PreparedScene>> ready;
    try {
      ready.set_value(source->Prepare(path));
    } catch (...) {
      ready.set_exception(std::current_exception());
    }
    p.prepared = ready.get_future().share();
  }
  pending_.push_back(std::move(p));
  return pending_.back().op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  return Request(buildIndex, mode, false);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const int index = BuildIndexOf(name);
  if (index < 0) return Fail("Scene '" + std::string(name) + "' is not in the build");
  return Request(index, mode, false);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return Request(buildIndex, mode, true);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const int index = BuildIndexOf(name);
  if (index < 0) return Fail("Scene '" + std::string(name) + "' is not in the build");
  return Request(index, mode, true);
}

void SceneManager::UnloadScene(Scene& scene) {
  if (&scene == scenes_.front().get()) return;  // the persistent scene stays
  if (std::find(unloads_.begin(), unloads_.end(), &scene) == unloads_.end()) unloads_.push_back(&scene);
}

Scene& SceneManager::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>(app_, name, "", -1);
  scene->loaded_ = true;
  scenes_.push_back(std::move(scene));
  app_.HierarchyChanged();
  return *scenes_.back();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i]->IsLoaded()) out.push_back(scenes_[i].get());
  return out;
}

Scene& SceneManager::ActiveScene() {
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i]->IsLoaded()) return *scenes_[i];
  return *scenes_.front();
}

Scene* SceneManager::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

void SceneManager::Unload(Scene& scene) {
  // Persistent objects move out first; everything else is destroyed with its hooks.
  std::vector<SceneObject*> keep;
  for (const auto& o : scene.Objects())
    if (!o->GetTransform().Parent() && o->IsPersistent()) keep.push_back(o.get());
  for (SceneObject* root : keep) {
    std::vector<SceneObject*> tree;
    // Depth first, with children pushed in reverse so that the first is popped first. For A with
    // children B and C, and D under B, the tree is A, B, D, C: parents stay ahead of their
    // children.
    std::vector<Transform*> stack{&root->GetTransform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      tree.push_back(&t->Owner());
      for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : tree) PersistentScene().Adopt(scene.Release(*o));
  }
  for (const auto& o : scene.Objects())
    if (!o->GetTransform().Parent()) app_.Destroy(*o);
  app_.FlushDestroyed();
  scene.loaded_ = false;
  app_.HierarchyChanged();
  // The scene is freed just below, so subscribers may use the pointer only during this call.
  unloaded_.OnNext(&scene);
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it != scenes_.end()) scenes_.erase(it);
  app_.HierarchyChanged();
}

// Builds into a scene that is not yet in the list, so a failure drops it and leaves the open ones
// alone. get() rethrows what Prepare threw, and blocks the main thread while a background read is
// still running.
void SceneManager::Finish(Pending& p) {
  const BuildEntry& entry = build_[p.buildIndex];
  auto scene = std::make_unique<Scene>(app_, entry.name, entry.path, p.buildIndex);
  try {
    std::shared_ptr<PreparedScene> prepared = p.prepared.get();
    source_->Build(*prepared, *scene);
  } catch (...) {
    // A broken level never takes down the game: the scenes that are open stay open.
    const std::string what = DescribeException(std::current_exception());
    app_.GetLog().Error("Could not load scene '" + entry.name + "': " + what);
    p.op->failed = true;
    p.op->error = what;
    p.op->isDone = true;
    p.op->progress = 1.0f;
    loadFailed_.OnNext(SceneLoadFailedEvent{p.buildIndex, what});
    return;
  }
  if (p.mode == LoadSceneMode::Single) {
    // This separate list is needed because Unload erases from scenes_.
    std::vector<Scene*> old = LoadedScenes();
    for (Scene* s : old) Unload(*s);
  }
  Scene& added = *scene;
  scenes_.push_back(std::move(scene));
  added.loaded_ = true;
  app_.HierarchyChanged();
  // Every object enters the running scene, then the creation steps run in file order.
  for (const auto& o : added.Objects()) o->live_ = true;
  // Size and list are read again each round because a creation hook may add objects. These land at
  // the end and are visited too; awoken_ and enableCalled_ keep their hooks from running twice.
  for (size_t i = 0; i < added.Objects().size(); ++i) {
    SceneObject& o = *added.Objects()[i];
    if (o.ActiveInHierarchy() && !o.IsDestroyRequested()) o.RunCreation();
  }
  p.op->isDone = true;
  p.op->progress = 1.0f;
  loaded_.OnNext(SceneLoadedEvent{&added, p.mode});
}

void SceneManager::ProcessPending() {
  if (!unloads_.empty()) {
    // Hooks run by Unload may ask for more unloads; with the queue taken out first, those wait for
    // the next call.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (Scene* s : unloads) {
      auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& x) { return x.get() == s; });
      if (it != scenes_.end()) Unload(*s);
    }
  }
  // Loads finish in the order they were asked for. A background load finishes no earlier
  // than the end of the frame after the one that asked for it, so a run is repeatable.
  const int64_t frame = app_.GetTime().frameCount;
  while (!pending_.empty()) {
    Pending& p = pending_.front();
    // A background load asked for in frame 10 is held at the end of frame 10 and due at the end of
    // frame 11. The break also holds every load queued behind it, which keeps the order.
    if (p.background && frame <= p.requestFrame) break;
    // Finish runs hooks that may request loads and so reallocate pending_, so the entry is moved
    // out first.
    Pending current = std::move(p);
    pending_.erase(pending_.begin());
    Finish(current);
  }
}

void SceneManager::UnloadAll() {
  // This waits for background reads still running: the last future of a std::async task blocks
  // until the task ends.
  pending_.clear();
  while (scenes_.size() > 1) Unload(*scenes_.back());
  Scene& persistent = PersistentScene();
  for (const auto& o : persistent.Objects())
    if (!o->GetTransform().Parent()) app_.Destroy(*o);
  app_.FlushDestroyed();
}

}  // namespace engine
