#pragma once
// The application: owner of all engine state (scenes, message broker, time, timers, log,
// preference store, random source, and the per-application state of engine modules and
// singletons). Static facades reach the current application through Current().

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/platform/prefs_store.h"
#include "engine/reactive/message_broker.h"
#include "engine/reactive/timers.h"

namespace engine {

class ComponentType;
class ObjectPool;

struct ApplicationOptions {
  double fixedStep = 1.0 / 240.0;  // seconds of game time per physics step
  int maxFixedStepsPerFrame = 8;   // a slow frame drops the rest of its backlog
  uint32_t seed = 0;
  bool echoLog = true;             // warnings and errors to standard error
  bool remoteWebRequests = false;  // web requests may reach other machines (else loopback only)
};

// Where an engine module stands in each phase of the frame. Systems are called in this order,
// whatever order they were made in (ties: the order they were added): input is read before the
// UI turns touches into clicks, physics steps before anything reads contacts, animators pose
// before tweens, value watches and repeating invocations come after the tweens have written,
// and the kit's systems come after the engine's.
enum class SystemOrder : int {
  Input = 100,
  Ui = 200,
  Physics = 300,
  Animators = 400,
  Tweens = 500,
  Reactive = 550,
  Kit = 600,
  Game = 700,
  Render = 900,
};

// An engine module that takes part in the frame (physics, input, tweens, rendering).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}                // read input
  virtual void PhysicsStep(double dt) {}      // after the every-physics-step hooks; reports contacts
  virtual void AfterLateUpdate(double dt) {}  // tweens
  virtual void Render() {}
};

class Application {
 public:
  explicit Application(ApplicationOptions options = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application that ran a frame last, else the one made last and not yet destroyed.
  static Application& Current() {
    if (!current_) [[unlikely]]
      NoApplication();
    return *current_;
  }
  static Application* CurrentOrNull() { return current_; }

  const ApplicationOptions& Options() const { return options_; }
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Log& GetLog() { return log_; }
  MessageBroker& Broker() { return broker_; }
  Timers& GetTimers() { return timers_; }
  SceneManager& Scenes() { return *scenes_; }
  Random& Rng() { return rng_; }

  // The device preference store; an in-memory one until another is set.
  PrefsStore& Prefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<PrefsStore> prefs) { prefs_ = std::move(prefs); }

  // Per-application state of type T, made on first use and destroyed with the application
  // (after its scenes, in reverse order of creation). A T that can be made from the
  // application is given it (an engine module that adds itself as a system). Safe to call from
  // several threads (the singletons' once-only cells are reached through it).
  template <class T>
  T& State() {
    const int id = TypeNumber<T>();
    std::lock_guard lock(stateMutex_);  // recursive: making a T may ask for other states
    if (static_cast<size_t>(id) >= states_.size()) states_.resize(id + 1);
    if (!states_[id]) {
      std::shared_ptr<T> made;
      if constexpr (std::is_constructible_v<T, Application&>)
        made = std::make_shared<T>(*this);
      else
        made = std::make_shared<T>();
      states_[id] = made;
      stateOrder_.push_back(made);
    }
    return *static_cast<T*>(states_[id].get());
  }
  template <class T>
  bool HasState() const {
    const int id = TypeNumber<T>();
    std::lock_guard lock(stateMutex_);
    return static_cast<size_t>(id) < states_.size() && states_[id] != nullptr;
  }

  // Engine modules taking part in the frame, called in SystemOrder (see docs/architecture.md).
  void AddSystem(EngineSystem& system, SystemOrder order);
  void RemoveSystem(EngineSystem& system);

  // Registered component classes, so that code-made components can be copied.
  void RegisterComponentType(std::type_index type, const ComponentType* info) { componentTypes_[type] = info; }
  const ComponentType* FindComponentType(std::type_index type) const;

  // One frame of `dt` seconds of real time (see the frame order in docs/architecture.md).
  void Frame(double dt);
  // Runs frames of `dt` seconds until `seconds` of game time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60.0);
  void RunFrames(int frames, double dt = 1.0 / 60.0);

  // Application quit: the quit hooks of every live component run, then every scene is
  // destroyed (destruction hooks run). Idempotent.
  void Quit();
  bool IsQuitting() const { return quitting_; }
  // The game asks the main loop to stop after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // A new empty object in the active scene, live at once.
  SceneObject& CreateObject(std::string name);
  // Copies an object tree (a template or a live object) into a scene; references inside the
  // tree point into the copy. The copy's creation steps run inside this call.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  SceneObject& InstantiateInto(const SceneObject& original, Scene& scene);
  SceneObject& InstantiateInto(const SceneObject& original, Scene& scene, Transform* parent, const Vec3* position,
                               const Quat* rotation);

  // Runs a hook; an exception it throws, of any type, is logged as an error with the component
  // as context (its what(), or the exception's type), and the frame goes on.
  template <class Fn>
  void Guard(const Object* context, Fn&& fn) {
    try {
      fn();
    } catch (...) {
      log_.Error(DescribeException(std::current_exception()), context);
    }
  }

  // Destruction takes effect at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Carries out the destructions asked for so far (the end-of-frame step).
  void FlushDestroyed();

  // Searches over the persistent scene and the loaded scenes, in the order of the scene files
  // then of creation; only active objects (and enabled components) unless includeInactive.
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  SceneObject* FindObject(std::string_view name) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;

  // Counts changes to the make-up of the scenes: objects made, destroyed or asked to be, moved
  // to another scene, reparented, activated, deactivated or retagged; components added, removed,
  // enabled or disabled; scenes loaded or unloaded. A system that keeps what it found in the
  // scenes (the UI's canvases and buttons) looks again only when the count has moved.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  void HierarchyChanged() { ++hierarchyVersion_; }
  // Counts components added to objects or removed from them (also counted above).
  uint64_t ComponentsVersion() const { return componentsVersion_; }
  void ComponentsChanged() {
    ++componentsVersion_;
    ++hierarchyVersion_;
  }

  // Called for each live, started, enabled component on an active object.
  void ForEachActiveComponent(const std::function<void(Component&)>& fn);

  // Internal: the routine scheduler and the start queue.
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(Component& owner);
  void QueueStart(Component& c);
  size_t RunningRoutines() const;
  // Internal: where the scene objects of this application live.
  ObjectPool& ObjectMemory() { return *objectPool_; }

 private:
  [[noreturn]] static void NoApplication();
  static inline Application* current_ = nullptr;
  struct RoutineEntry {
    Component* owner;
    Ref<Component> ownerRef;
    Routine::Handle handle;
    double resumeAt;
    int64_t resumeFrame;
    bool cancelled;
  };
  // Every started, enabled component of the live objects; with frameHook, only those that may
  // override a frame hook.
  template <class Fn>
  void ForEachLive(Fn&& fn, bool frameHook = false);
  template <class Fn>
  void ForEachSystem(Fn&& fn);
  void RunStarts();
  void RunRoutines();
  bool ResumeRoutine(RoutineEntry& e);  // false when the routine is over
  void ScheduleWait(RoutineEntry& e);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void QueueDestroy(Object& target, bool component);
  void PrefetchComponents(size_t at, size_t end) const;
  // An object or component freed while its destruction request waits: the request is dropped.
  friend class SceneObject;
  friend class Component;
  void ForgetDestroyRequest(Object& target);
  void ForgetStart(Component& c);  // a component freed while it waits for its start
  void MovePersistentObjects();

  uint64_t hierarchyVersion_ = 0;
  uint64_t persistentCheckedAt_ = ~uint64_t{0};  // the hierarchy version the last persistence pass saw
  uint64_t componentsVersion_ = 0;
  ApplicationOptions options_;
  Time time_;
  Log log_;
  MessageBroker broker_;
  Timers timers_;
  Random rng_;
  std::unique_ptr<PrefsStore> prefs_;
  mutable std::recursive_mutex stateMutex_;
  std::vector<std::shared_ptr<void>> states_;
  std::vector<std::shared_ptr<void>> stateOrder_;
  ObjectPool* objectPool_;  // let go after the scenes; goes once its last object is freed
  std::unique_ptr<SceneManager> scenes_;
  struct SystemEntry {
    EngineSystem* system;
    SystemOrder order;
  };
  std::vector<SystemEntry> systems_;
  std::vector<SystemEntry> phaseSystems_;  // the systems of the phase being run
  std::unordered_map<std::type_index, const ComponentType*> componentTypes_;
  // Components to start, in the order queued (one may be queued more than once); a freed
  // component's entries are cleared.
  std::vector<Component*> startQueue_;
  std::vector<RoutineEntry> routines_;
  RoutineEntry* runningRoutine_ = nullptr;
  // Destruction requests in the order made. A pass carries out the requests there were when it
  // began, then those made meanwhile; one run from a hook (a nested pass) takes only the newer
  // ones. Entries stay in place until the outermost pass ends; a freed target's entry is cleared.
  struct DestroyRequest {
    Object* target;
    bool component;
  };
  std::vector<DestroyRequest> destroyQueue_;
  size_t destroyTaken_ = 0;  // entries some pass has taken on
  int destroyPasses_ = 0;    // passes running (nested ones from hooks)
  double fixedAccumulator_ = 0.0;
  bool quitting_ = false;
  bool quitRequested_ = false;
  bool tornDown_ = false;
};

template <class T>
std::vector<T*> Application::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& scene : scenes_->AllScenes()) {
    if (!scene->IsLoaded()) continue;
    for (const auto& obj : scene->Objects()) {
      if (!includeInactive && !obj->ActiveInHierarchy()) continue;
      for (const auto& c : obj->Components()) {
        if (!includeInactive && !c->Enabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    }
  }
  return out;
}

template <class T>
T* Application::FindObjectOfType(bool includeInactive) const {
  for (const auto& scene : scenes_->AllScenes()) {
    if (!scene->IsLoaded()) continue;
    for (const auto& obj : scene->Objects()) {
      if (!includeInactive && !obj->ActiveInHierarchy()) continue;
      for (const auto& c : obj->Components()) {
        if (!includeInactive && !c->Enabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
    }
  }
  return nullptr;
}

}  // namespace engine
