/*
 * Runs one game: its clock, systems, scenes, queued starts, destroy requests and routines. Frame
 * drives them in a fixed order: systems begin, starts, fixed steps, Update, routines, timers,
 * LateUpdate, late systems, render, then destruction and scene work. Hooks may create, destroy or
 * disable things while a list is being walked, so loops go by index or over a copy, and removal is
 * postponed: the start and destroy queues null an entry instead of erasing it, and ended routines
 * are swept after their pass. Destroy merely files a request, which FlushDestroyed carries out.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "engine/core/component_type.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
// Live applications, newest last; the newest is the current one.
std::vector<Application*>& LiveApplications() {
  // A function-local static is built on the first call, so an application constructed during
  // static initialization still finds a ready list.
  static std::vector<Application*> live;
  return live;
}
}  // namespace

Application::Application(ApplicationOptions options)
    : options_(options),
      rng_(options.seed),
      prefs_(OpenMemoryPrefs()),
      objectPool_(ObjectPool::Make(sizeof(SceneObject))) {
  time_.fixedDeltaTime = options_.fixedStep;
  log_.SetEcho(options_.echoLog);
  scenes_ = std::make_unique<SceneManager>(*this);
  LiveApplications().push_back(this);
  current_ = this;
}

Application::~Application() {
  // Teardown order matters: scenes unload first, so hooks run by the unloading still find
  // routines, systems and states in place. The object pool is released after the scenes are gone.
  tornDown_ = true;
  scenes_->UnloadAll();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  scenes_.reset();
  states_.clear();
  while (!stateOrder_.empty()) stateOrder_.pop_back();
  objectPool_->Release();
  std::erase(LiveApplications(), this);
  // Frame makes its own application current, so the one destroyed need not be the current one.
  // With A and B made in that order, destroying B while it is current hands over to A; destroying
  // A then leaves null.
  if (current_ == this) current_ = LiveApplications().empty() ? nullptr : LiveApplications().back();
}

void Application::NoApplication() { throw std::logic_error("No application is running"); }

void Application::AddSystem(EngineSystem& system, SystemOrder order) {
  // upper_bound lands behind entries of equal order, so systems sharing an order run in the
  // sequence they were added.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](SystemOrder o, const SystemEntry& e) { return o < e.order; });
  systems_.insert(at, SystemEntry{&system, order});
}

template <class Fn>
void Application::ForEachSystem(Fn&& fn) {
  // fn may add to or remove from systems_ without disturbing this loop, which walks the copy. The
  // copy is a member and keeps its capacity between phases; fn must not start another phase, as
  // that would reassign the list under the loop.
  phaseSystems_.assign(systems_.begin(), systems_.end());
  for (const SystemEntry& e : phaseSystems_) fn(*e.system);
}

void Application::RemoveSystem(EngineSystem& system) {
  std::erase_if(systems_, [&](const SystemEntry& e) { return e.system == &system; });
}

const ComponentType* Application::FindComponentType(std::type_index type) const {
  auto it = componentTypes_.find(type);
  return it == componentTypes_.end() ? nullptr : it->second;
}

// ---- frame -------------------------------------------------------------------------------

template <class Fn>
void Application::ForEachLive(Fn&& fn, bool frameHook) {
  const auto visit = [&](SceneObject& obj) {
    if (!obj.activeInHierarchy_ || !obj.live_ || (frameHook && !obj.frameHooks_)) return;
    const auto& comps = obj.components_;
    // Indexed and re-measured on each turn, since a hook may add components and move the vector. A
    // newcomer whose Start has not run yet fails the started_ test and is passed over.
    for (size_t k = 0; k < comps.size(); ++k) {
      Component& c = *comps[k];
      if (c.started_ && c.enableCalled_ && (!frameHook || c.frameHooks_)) {
        Guard(&c, [&] { fn(c); });
        // The hook may have deactivated its own object; its remaining components then miss this
        // phase.
        if (!obj.activeInHierarchy_) break;
      }
    }
  };
  const auto& scenes = scenes_->AllScenes();
  for (size_t s = 0; s < scenes.size(); ++s) {
    Scene& scene = *scenes[s];
    if (!scene.IsLoaded()) continue;
    const auto& objects = scene.Objects();
    size_t i = 0;
    if (frameHook) {
      // While the make-up of the scenes stays as it is, only the objects that may have frame
      // hooks are visited (1,000 balls without any cost nothing). Once a hook changes it, the
      // rest of the scene is walked object by object, as it then stands.
      // (A scene where most objects have hooks is walked as it stands: the list would not pay.)
      const uint64_t version = hierarchyVersion_;
      const std::vector<size_t>& hooked = scene.HookedObjects(version);
      if (hooked.size() * 2 < objects.size()) {
        for (size_t h = 0; h < hooked.size() && hierarchyVersion_ == version; ++h) {
          // i ends up one past the last object visited, where the plain walk below takes over.
          // With hooked objects 10, 500 and 900 of 1,000, an unchanged hierarchy costs three
          // visits; if the hook of 500 creates an object, the loop stops with i = 501 and
          // everything from there to the new end of the list is walked.
          i = hooked[h];
          visit(*objects[i]);
          ++i;
        }
        if (hierarchyVersion_ == version) continue;
      }
    }
    for (; i < objects.size(); ++i) visit(*objects[i]);
  }
}

void Application::ForEachActiveComponent(const std::function<void(Component&)>& fn) { ForEachLive(fn); }

void Application::RunStarts() {
  // Starts may queue further starts (objects made inside Start); they run in this pass too.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    // startEntry_ must never lie beyond the component's next entry, because ForgetStart searches
    // from it. A component queued at 3 and 7 begins with two entries and startEntry_ 3; taking
    // entry 3 leaves one entry and moves startEntry_ to 4, from where 7 is still found.
    if (--c->startEntries_ != 0) c->startEntry_ = i + 1;
    // A component that is inactive or disabled by now loses its entry without being started; it
    // needs a new QueueStart to get another chance.
    if (!c->IsAlive() || c->started_ || !c->enableCalled_ || !c->owner_->activeInHierarchy_) continue;
    // Set before the call, so a second entry for the same component cannot run Start again.
    c->started_ = true;
    Guard(c, [c] { c->Start(); });
  }
  startQueue_.clear();
}

void Application::QueueStart(Component& c) {
  // The same component may be queued more than once; only its first entry sets the index, later
  // ones just raise the count.
  if (c.startEntries_++ == 0) c.startEntry_ = startQueue_.size();
  startQueue_.push_back(&c);
}

void Application::ForgetStart(Component& c) {
  for (size_t i = c.startEntry_; i < startQueue_.size() && c.startEntries_ != 0; ++i) {
    if (startQueue_[i] != &c) continue;
    // Nulled, not erased: erasing would shift the positions other components hold in startEntry_
    // and the index of a RunStarts pass under way. Without this, the queue would keep a pointer to
    // a component that may be freed.
    startQueue_[i] = nullptr;
    --c.startEntries_;
  }
  c.startEntries_ = 0;
}

void Application::Frame(double dt) {
  current_ = this;
  dt = std::max(0.0, dt);
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  // The cap applies before the scale, and only to game time. With a maximum of 0.1 and a timeScale
  // of 0.5, a frame of 2 seconds advances unscaledTime by 2 but time by 0.05.
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  // Each phase calls the systems there were when it began: one made during a phase joins from
  // the next phase on, in its place of the order.
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
  RunStarts();

  // Fixed steps: the every-physics-step hooks, then the physics step with its reports.
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
  // frame. The 1e-9 lets a sum that rounding left just short of a step still count, and a step of
  // zero or less skips the loop instead of spinning in it.
  while (step > 0.0 && fixedAccumulator_ + 1e-9 >= step && steps < options_.maxFixedStepsPerFrame) {
    time_.inFixedStep = true;
    time_.fixedTime += step;
    RunStarts();
    ForEachLive([](Component& c) { c.FixedUpdate(); }, true);
    ForEachSystem([step](EngineSystem& s) { s.PhysicsStep(step); });
    time_.inFixedStep = false;
    fixedAccumulator_ -= step;
    ++steps;
  }
  // On reaching the cap, at most one step of backlog is kept. With a cap of 5 and a step of 0.02,
  // an accumulated 0.3 runs 5 steps and leaves 0.2, which is cut to 0.02; otherwise slow frames
  // would pile up ever more steps.
  if (steps == options_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);

  RunStarts();
  ForEachLive([](Component& c) { c.Update(); }, true);
  RunRoutines();
  // A throwing timer is logged and the others still fire.
  timers_.Run(time_.time, time_.unscaledTime,
              [this](const std::exception_ptr& error) { log_.Error("A timer failed: " + DescribeException(error)); });

  // Components queued during Update, by routines or by timers get Start here, which lets them take
  // part in this frame's LateUpdate although they missed Update.
  RunStarts();
  ForEachLive([](Component& c) { c.LateUpdate(); }, true);
  ForEachSystem([this](EngineSystem& s) { s.AfterLateUpdate(time_.deltaTime); });

  ForEachSystem([](EngineSystem& s) { s.Render(); });

  // Requests are carried out after rendering. Persistent roots leave their scenes before the scene
  // manager's pending work runs, and the second flush takes requests made in between.
  FlushDestroyed();
  MovePersistentObjects();
  scenes_->ProcessPending();
  FlushDestroyed();
}

void Application::RunFrames(int frames, double dt) {
  for (int i = 0; i < frames && !quitting_; ++i) Frame(dt);
}

void Application::RunFor(double seconds, double dt) {
  // The length is measured in scaled game time: at a timeScale of 0.5, RunFor(2, 0.1) takes about
  // 40 frames if the delta cap does not bite. The 1e-9 stops rounding in the summed time from
  // costing an extra frame.
  const double end = time_.time + seconds - 1e-9;
  while (time_.time < end && !quitting_) Frame(dt);
}

void Application::Quit() {
  if (quitting_) return;
  // Set before the hooks, so a Quit called from OnApplicationQuit returns at once.
  quitting_ = true;
  current_ = this;
  ForEachLive([](Component& c) { c.OnApplicationQuit(); });
  scenes_->UnloadAll();
}

// ---- objects -----------------------------------------------------------------------------

SceneObject& Application::CreateObject(std::string name) {
  return scenes_->ActiveScene().CreateObject(std::move(name));
}

SceneObject& Application::InstantiateInto(const SceneObject& original, Scene& scene, Transform* parent,
                                          const Vec3* position, const Quat* rotation) {
  // Copy the tree (parents before children), then the settings with references remapped
  // into the copy, then let the copy enter the scene.
  ObjectRemap remap;
  std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
  std::vector<std::pair<const Transform*, Transform*>> stack{{&original.GetTransform(), parent}};
  SceneObject* root = nullptr;
  while (!stack.empty()) {
    auto [src, into] = stack.back();
    stack.pop_back();
    const SceneObject& from = src->Owner();
    SceneObject& to = scene.CreateObject(from.Name(), into);
    to.live_ = false;  // enters the scene below, once complete
    to.tag_ = from.tag_;
    to.layer_ = from.layer_;
    to.activeSelf_ = from.activeSelf_;
    // For a child, `into` is the copied parent, whose flag is already final because parents are
    // taken off the stack first.
    to.activeInHierarchy_ = from.activeSelf_ && (into ? into->Owner().activeInHierarchy_ : true);
    to.transform_.localPosition_ = src->localPosition_;
    to.transform_.localRotation_ = src->localRotation_;
    to.transform_.localScale_ = src->localScale_;
    if (!root) root = &to;
    remap[&from] = &to;
    pairs.emplace_back(&from, &to);
    // Pushed in reverse so they pop in order: children A, B, C go on as C, B, A, and the copies
    // are created as A, B, C.
    for (auto it = src->Children().rbegin(); it != src->Children().rend(); ++it)
      stack.emplace_back(*it, &to.transform_);
  }
  if (position) root->transform_.SetPosition(*position);
  if (rotation) root->transform_.SetRotation(*rotation);
  for (auto& [from, to] : pairs) {
    for (const auto& c : from->components_) {
      if (!c->type_) {
        log_.Error("Cannot copy component " + c->TypeName() + ": its class is not registered", from);
        continue;
      }
      auto made = c->type_->Create();
      made->owner_ = to;
      made->type_ = c->type_;
      made->enabled_ = c->enabled_;
      remap[c.get()] = made.get();
      ComponentsChanged();
      to->frameHooks_ = to->frameHooks_ || made->frameHooks_;
      to->components_.push_back(std::move(made));
    }
  }
  // A separate pass, because a setting may refer to an object or component later in the tree;
  // remap has to hold all of them before the first setting is copied.
  for (auto& [from, to] : pairs) {
    size_t k = 0;
    for (const auto& c : from->components_) {
      // Must skip exactly what the creation pass skipped, or k would pair the wrong components.
      // For A, an unregistered one and B, the copy holds just A and B, at k = 0 and 1.
      if (!c->type_) continue;
      c->type_->CopySettings(*c, *to->components_[k], remap);
      ++k;
    }
  }
  if (scene.IsLoaded()) {
    // The whole copy goes live before any creation hook runs, so a hook on the root already finds
    // its children live. Such a hook may also deactivate or destroy a later object of the copy,
    // hence the checks before RunCreation.
    for (auto& [from, to] : pairs) to->live_ = true;
    for (auto& [from, to] : pairs)
      if (to->activeInHierarchy_ && !to->destroyRequested_) to->RunCreation();
  }
  return *root;
}

SceneObject& Application::InstantiateInto(const SceneObject& original, Scene& scene) {
  return InstantiateInto(original, scene, nullptr, nullptr, nullptr);
}

SceneObject& Application::Instantiate(const SceneObject& original, Transform* parent) {
  Scene& scene = parent && parent->Owner().GetScene() ? *parent->Owner().GetScene() : scenes_->ActiveScene();
  return InstantiateInto(original, scene, parent, nullptr, nullptr);
}

SceneObject& Application::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                      Transform* parent) {
  Scene& scene = parent && parent->Owner().GetScene() ? *parent->Owner().GetScene() : scenes_->ActiveScene();
  return InstantiateInto(original, scene, parent, &position, &rotation);
}

void Application::Destroy(SceneObject& object) {
  if (object.destroyRequested_ || !object.IsAlive()) return;
  // This flag keeps a target to a single queue entry, which is why one destroyEntry_ index is
  // enough.
  object.destroyRequested_ = true;
  QueueDestroy(object, false);
}

void Application::Destroy(Component& component) {
  if (component.destroyRequested_ || !component.IsAlive()) return;
  component.destroyRequested_ = true;
  QueueDestroy(component, true);
}

void Application::QueueDestroy(Object& target, bool component) {
  target.destroyEntry_ = destroyQueue_.size();
  destroyQueue_.push_back(DestroyRequest{&target, component});
  HierarchyChanged();
}

void Application::ForgetDestroyRequest(Object& target) {
  const size_t at = target.destroyEntry_;
  target.destroyEntry_ = Object::kNotQueued;
  // The target is compared as well as the index, since the queue may have been cleared and
  // refilled. The entry is nulled to keep the other targets' indices valid.
  if (at < destroyQueue_.size() && destroyQueue_[at].target == &target) destroyQueue_[at].target = nullptr;
}

void Application::PrefetchComponents(size_t at, size_t end) const {
  // The objects lie in order in their pool, but their components are all over the heap, each
  // behind the object's list of them: ask for the list of an object a few requests ahead, and
  // for its first component once the list has come in. A request still in the queue has its
  // target in memory (a freed target clears its entry).
  auto objectAt = [&](size_t ahead) -> const SceneObject* {
    if (at + ahead >= end) return nullptr;
    const DestroyRequest& r = destroyQueue_[at + ahead];
    return r.target && !r.component ? static_cast<const SceneObject*>(r.target) : nullptr;
  };
  // For request 10, the component list is asked for while request 6 is handled and the first
  // component at request 8.
  if (const SceneObject* o = objectAt(4); o && !o->components_.empty()) __builtin_prefetch(o->components_.data());
  if (const SceneObject* o = objectAt(2); o && !o->components_.empty())
    __builtin_prefetch(o->components_.front().get());
}

void Application::FlushDestroyed() {
  // Flushes may nest when a hook triggers another one. The inner flush starts at destroyTaken_,
  // behind the batch the outer one has claimed, and just the outermost clears the queue. Being a
  // destructor, PassEnd restores the count on an exception too.
  ++destroyPasses_;
  struct PassEnd {
    Application* app;
    ~PassEnd() {
      // The queue keeps its room for the next frame (a scene emptied at once asks for a lot).
      if (--app->destroyPasses_ == 0) {
        app->destroyQueue_.clear();
        app->destroyTaken_ = 0;
      }
    }
  } passEnd{this};
  // Destruction can queue more: if a batch of entries 0 to 4 adds entry 5, the next turn takes 5
  // alone, until no new request is left.
  while (destroyTaken_ < destroyQueue_.size()) {
    const size_t begin = destroyTaken_;
    const size_t end = destroyQueue_.size();
    destroyTaken_ = end;
    for (size_t i = begin; i < end; ++i) {
      PrefetchComponents(i, end);
      const DestroyRequest request = destroyQueue_[i];  // (hooks may add requests and move the queue)
      if (!request.target) continue;
      // Cleared first, so a later ForgetDestroyRequest for this target finds no position to null.
      request.target->destroyEntry_ = Object::kNotQueued;
      if (!request.target->IsAlive()) continue;
      if (request.component) {
        DestroyComponentNow(static_cast<Component&>(*request.target));
      } else {
        DestroyNow(static_cast<SceneObject&>(*request.target));
      }
    }
  }
  for (const auto& scene : scenes_->AllScenes()) scene->Compact();
}

void Application::DestroyComponentNow(Component& c) {
  if (c.enableCalled_) {
    // Cleared before the hook, so nothing reached from OnDisable sees the component as enabled and
    // disables it twice.
    c.enableCalled_ = false;
    c.OnDisable();
  }
  StopRoutines(c);
  if (c.awoken_) c.OnDestroy();
  c.EndLife();
  SceneObject& owner = *c.owner_;
  // Looked up after the hooks have run, as they may have changed the list. Erasing drops the
  // owning pointer, so c must not be touched from here on.
  auto it =
      std::find_if(owner.components_.begin(), owner.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != owner.components_.end()) owner.components_.erase(it);
  ComponentsChanged();
  owner.frameHooks_ =
      std::any_of(owner.components_.begin(), owner.components_.end(), [](const auto& k) { return k->frameHooks_; });
}

void Application::DestroyNow(SceneObject& object) {
  HierarchyChanged();
  // The tree, parents before children (an object without children needs no list).
  std::vector<SceneObject*> treeList;
  SceneObject* single = &object;
  // The span views either this one local pointer or treeList, which spares a vector for a
  // childless object.
  std::span<SceneObject*> tree(&single, 1);
  if (!object.transform_.children_.empty()) {
    std::vector<Transform*> stack{&object.transform_};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      treeList.push_back(&t->Owner());
      for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    tree = treeList;
  }
  // Marking the whole tree first turns a Destroy of any of its objects from a hook into a no-op.
  for (SceneObject* o : tree) o->destroyRequested_ = true;
  // Each stage finishes for the whole tree before the next begins: disable and stop routines,
  // OnDestroy, end of life, release. An OnDestroy can therefore still reach its relatives, already
  // disabled but alive.
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
      }
      StopRoutines(c);
    }
  }
  for (SceneObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]->awoken_) o->components_[i]->OnDestroy();
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) c->EndLife();
    o->EndLife();
  }
  // Takes the root out of its surviving parent's child list before its memory goes.
  object.transform_.SetParent(nullptr, false);
  // Free children first; the scene owns every object of the tree. The scene closes the gaps
  // they leave in one sweep (before anyone reads its list, at the latest at the end of the flush).
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* o = *it;
    if (Scene* scene = o->scene_) {
      auto owned = scene->TakeForDestruction(*o);
      owned.reset();
    }
  }
}

void Application::MovePersistentObjects() {
  // Only a change of the hierarchy (a mark, a new parent, a new object) can bring a persistent
  // root into a loaded scene.
  if (persistentCheckedAt_ == hierarchyVersion_) return;
  Scene& persistent = scenes_->PersistentScene();
  for (Scene* scene : scenes_->LoadedScenes()) {
    // Collected first, because releasing an object changes the scene's list being read.
    std::vector<SceneObject*> roots;
    for (const auto& o : scene->Objects())
      if (o->persistent_ && !o->transform_.parent_ && !o->destroyRequested_) roots.push_back(o.get());
    for (SceneObject* root : roots) {
      std::vector<Transform*> stack{&root->transform_};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        persistent.Adopt(scene->Release(t->Owner()));  // (both count as a change of the hierarchy)
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
      }
    }
  }
  // Recorded after the moves, which raise the version themselves; an earlier value would force a
  // needless scan next frame.
  persistentCheckedAt_ = hierarchyVersion_;
}

// ---- searches ----------------------------------------------------------------------------

std::vector<SceneObject*> Application::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& scene : scenes_->AllScenes()) {
    if (!scene->IsLoaded()) continue;
    for (const auto& o : scene->Objects())
      if (o->ActiveInHierarchy() && o->Tag() == tag) out.push_back(o.get());
  }
  return out;
}

// The first match in scene order, then object order; inactive objects and scenes that are not
// loaded are passed over, and null means no match.
SceneObject* Application::FindWithTag(std::string_view tag) const {
  for (const auto& scene : scenes_->AllScenes()) {
    if (!scene->IsLoaded()) continue;
    for (const auto& o : scene->Objects())
      if (o->ActiveInHierarchy() && o->Tag() == tag) return o.get();
  }
  return nullptr;
}

SceneObject* Application::FindObject(std::string_view name) const {
  for (const auto& scene : scenes_->AllScenes()) {
    if (!scene->IsLoaded()) continue;
    for (const auto& o : scene->Objects())
      if (o->ActiveInHierarchy() && o->Name() == name) return o.get();
  }
  return nullptr;
}

// ---- routines ----------------------------------------------------------------------------

void Application::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (!owner.IsActiveAndEnabled()) {
    // A routine cannot start on an inactive component.
    h.destroy();
    return;
  }
  // The routine runs at once up to its first wait, while its entry is still a local. One that ends
  // or fails there never enters routines_.
  RoutineEntry e{&owner, Ref<Component>(&owner), h, 0.0, 0, false};
  if (!ResumeRoutine(e)) return;
  routines_.push_back(std::move(e));
}

bool Application::ResumeRoutine(RoutineEntry& e) {
  // Saved because a routine can start another, which runs nested inside this resume.
  RoutineEntry* outer = runningRoutine_;
  runningRoutine_ = &e;
  e.handle.resume();
  runningRoutine_ = outer;
  auto& promise = e.handle.promise();
  if (promise.error) {
    log_.Error("Routine failed: " + DescribeException(promise.error), e.ownerRef.Get());
    e.handle.destroy();
    e.handle = {};
    return false;
  }
  // A coroutine must not be destroyed while it runs, so one cancelled from within is destroyed
  // here, after it has suspended. The handle is nulled to prevent a second destroy.
  if (e.handle.done() || e.cancelled) {
    e.handle.destroy();
    e.handle = {};
    return false;
  }
  ScheduleWait(e);
  return true;
}

void Application::ScheduleWait(RoutineEntry& e) {
  const WaitState& w = e.handle.promise().wait;
  switch (w.kind) {
    case WaitKind::Seconds:
      e.resumeAt = time_.time + w.seconds;
      break;
    case WaitKind::UnscaledSeconds:
      e.resumeAt = time_.unscaledTime + w.seconds;
      break;
    case WaitKind::NextFrame:
    case WaitKind::None:
      // A routine that waits in frame 5 gets resumeFrame 6, so the RunRoutines pass of frame 5
      // leaves it alone even if it was started in Update.
      e.resumeFrame = time_.frameCount + 1;
      break;
    case WaitKind::Until:
      break;
  }
}

void Application::RunRoutines() {
  // Fixed up front: routines started during the pass have already run to their first wait and are
  // not looked at again until the next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].cancelled || !routines_[i].handle) continue;
    Component* owner = routines_[i].ownerRef.Get();
    // Disabling the owner ends the routine for good; enabling it again does not resume it.
    if (!owner || !owner->IsActiveAndEnabled()) {
      routines_[i].cancelled = true;
      continue;
    }
    const WaitState& w = routines_[i].handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case WaitKind::Seconds:
        due = time_.time + 1e-9 >= routines_[i].resumeAt;
        break;
      case WaitKind::UnscaledSeconds:
        due = time_.unscaledTime + 1e-9 >= routines_[i].resumeAt;
        break;
      case WaitKind::NextFrame:
      case WaitKind::None:
        due = time_.frameCount >= routines_[i].resumeFrame;
        break;
      case WaitKind::Until:
        due = !w.until || w.until();
        break;
    }
    if (!due) continue;
    // Resuming may start new routines (appended to the list): work on a copy of the entry.
    RoutineEntry e = routines_[i];
    const bool alive = ResumeRoutine(e);
    routines_[i] = e;
    if (!alive) {
      routines_[i].handle = {};
      routines_[i].cancelled = true;
    }
  }
  // Entries leave the list only now, which keeps the indices above valid. Those cancelled for an
  // inactive owner still hold their coroutine, destroyed here.
  std::erase_if(routines_, [](RoutineEntry& e) {
    if (e.cancelled && e.handle) e.handle.destroy();
    return e.cancelled || !e.handle;
  });
}

void Application::StopRoutines(Component& owner) {
  for (auto& e : routines_) {
    if (e.owner != &owner || e.cancelled) continue;
    e.cancelled = true;
    if (runningRoutine_ && runningRoutine_->handle == e.handle) continue;  // destroyed once it suspends
    if (e.handle) e.handle.destroy();
    e.handle = {};
  }
  // Also covers a routine still in its first run from StartRoutine, which the loop cannot find in
  // routines_.
  if (runningRoutine_ && runningRoutine_->owner == &owner) runningRoutine_->cancelled = true;
}

size_t Application::RunningRoutines() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineEntry& e) { return !e.cancelled && e.handle; }));
}

}  // namespace engine
