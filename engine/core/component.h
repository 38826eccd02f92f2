#pragma once
// Behaviour components: attached to a scene object and called by the engine at fixed
// points of their life.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Application;
class ComponentType;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Application& App() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and created.
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }
  // Whether contact and trigger reports may concern this component. The physics components
  // (rigid bodies and colliders) say no, so that the physics world passes by the pairs of
  // objects that hold nothing else.
  bool HearsContacts() const { return hearsContacts_; }

  // The registered type name ("Pinball"), or the C++ name when the type is not registered.
  std::string TypeName() const;
  const ComponentType* Type() const { return type_; }

  // Runs the routine at once until its first wait; it then continues from the frame loop
  // for as long as this component stays enabled and active.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Destroys this component (not its object) at the end of the frame.
  void Destroy();
  // Its destruction, or its object's, was asked for (the component goes at the end of the frame).
  bool IsDestroyRequested() const;

  // Lifecycle points, in the engine's words:
  virtual void Awake() {}              // on creation
  virtual void OnEnable() {}           // when enabled
  virtual void OnDisable() {}          // when disabled
  virtual void Start() {}              // before the first frame
  virtual void Update() {}             // every frame
  virtual void LateUpdate() {}         // after every frame
  virtual void FixedUpdate() {}        // every physics step
  virtual void OnDestroy() {}          // on destruction
  virtual void OnApplicationQuit() {}  // on application quit
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

 protected:
  // Whether the frame loop calls Update, LateUpdate and FixedUpdate; it passes by components
  // that do not use them, and objects holding only such components. AddComponent<T> finds it
  // out from T; a class that overrides none of them may clear it from its constructor, so that
  // components made from scene files are passed by too (a subclass that overrides one of them
  // sets it back).
  void SetUsesFrameHooks(bool uses) { frameHooks_ = uses; }
  // Clears HearsContacts(), from the constructor of a class whose instances never hear reports.
  void SetHearsContacts(bool hears) { hearsContacts_ = hears; }

 private:
  friend class SceneObject;
  friend class Application;
  SceneObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not run since
  bool destroyRequested_ = false;
  bool frameHooks_ = true;  // may override Update, LateUpdate or FixedUpdate
  bool hearsContacts_ = true;
  // Its places in the application's start queue: how many, and none before startEntry_.
  uint32_t startEntries_ = 0;
  size_t startEntry_ = 0;
};

}  // namespace engine
