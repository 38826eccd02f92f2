#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/detail/world_detail.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

PhysicsMaterialCombine FrictionRule(const btCollisionObject* o) {
  const int code = o->getUserIndex2();
  return code < 0 ? PhysicsMaterialCombine::Average : static_cast<PhysicsMaterialCombine>(code & 0xf);
}

PhysicsMaterialCombine BounceRule(const btCollisionObject* o) {
  const int code = o->getUserIndex2();
  return code < 0 ? PhysicsMaterialCombine::Average : static_cast<PhysicsMaterialCombine>((code >> 4) & 0xf);
}

// Writes a pose into a transform and keeps what the transform then holds.
[[gnu::always_inline]] inline void WritePose(Transform& t, const Vec3& position, const Quat& rotation,
                                             Vec3& heldPosition, Quat& heldRotation) {
  if (!t.Parent()) {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    heldPosition = t.LocalPosition();
    heldRotation = t.LocalRotation();
  } else {
    t.SetPosition(position);
    t.SetRotation(rotation);
    heldPosition = t.Position();
    heldRotation = t.Rotation();
  }
}

}  // namespace

namespace physics_detail {
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicsMaterial::Combine(a->getFriction(), FrictionRule(a), b->getFriction(), FrictionRule(b));
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicsMaterial::Combine(a->getRestitution(), BounceRule(a), b->getRestitution(), BounceRule(b));
}
}  // namespace physics_detail

// ---- the public face ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Application& app) : app_(&app), world_(std::make_unique<World>(app)) {
  app.AddSystem(*this, SystemOrder::Physics);
}

PhysicsWorld::~PhysicsWorld() {
  app_->RemoveSystem(*this);
  world_.reset();
}

Vec3 PhysicsWorld::Gravity() const { return world_->Gravity(); }
void PhysicsWorld::SetGravity(const Vec3& gravity) { world_->SetGravity(gravity); }
void PhysicsWorld::PhysicsStep(double dt) { world_->Step(static_cast<float>(dt)); }
size_t PhysicsWorld::BodyCount() const { return world_->BodyCount(); }
size_t PhysicsWorld::StandaloneColliderCount() const { return world_->StandaloneColliderCount(); }
int PhysicsWorld::StepCount() const { return world_->StepCount(); }
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return world_->Bullet(); }

// ---- the world ---------------------------------------------------------------------------

World::World(Application& app) : app_(&app) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
  world_->setGravity(ToBt(gravity_));
  world_->setForceUpdateAllAabbs(false);  // resting and static objects keep their boxes
  // Push overlapping bodies apart without adding to their velocity: a ball that lands does not
  // hop off again.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  emptyShape_ = std::make_unique<btEmptyShape>();
  contacts_ = std::make_unique<ContactTracker>(*this);
  // Process-wide hooks of Bullet; they read only the two objects, so every world shares them.
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

World::~World() {
  // Scenes go before the world, so normally nothing is left; whatever is, forgets the world.
  while (!bodies_.empty()) Leave(*bodies_.back().rb);
  while (!waitingBodies_.empty()) Leave(*waitingBodies_.back());
  while (!standalone_.empty()) Leave(*standalone_.back());
  while (!waitingColliders_.empty()) Leave(*waitingColliders_.back());
  while (!changedBodies_.empty()) Leave(*changedBodies_.back());
  while (!changedColliders_.empty()) Leave(*changedColliders_.back());
}

btDiscreteDynamicsWorld& World::Bullet() { return *world_; }

void World::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  // Bullet hands the new gravity only to awake bodies.
  for (BodySlot& s : bodies_)
    if (!s.kinematic) s.body->activate(true);
  world_->setGravity(ToBt(gravity));
}

bool World::Doomed(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (t->Owner().IsDestroyRequested()) return true;
  return false;
}

bool World::Reportable(const Collider& c) { return c.InWorld() && c.IsActiveAndEnabled() && !Doomed(c.Owner()); }

Vec3 World::VelocityBeforeStep(const Rigidbody& body) const { return bodies_[body.state_.index].velocityBeforeStep; }

void World::PrefetchVelocityBeforeStep(const Rigidbody& body) const {
  if (body.state_.joined) __builtin_prefetch(&bodies_[body.state_.index].velocityBeforeStep);
}

bool World::Listens(const Collider& c) {
  // The physics components (this collider and its body among them) hear no reports.
  const auto foreign = [](const SceneObject& object) {
    for (const auto& component : object.Components())
      if (component->HearsContacts()) return true;
    return false;
  };
  if (foreign(c.Owner())) return true;
  return c.state_.body && &c.state_.body->Owner() != &c.Owner() && foreign(c.state_.body->Owner());
}

void World::SetListening(Collider& c, bool listening) {
  c.state_.listening = listening;
  btCollisionObject* whole = c.state_.slot == Slot::Standalone ? c.state_.object.get()
                             : c.state_.slot == Slot::Part && c.state_.body->state_.body->getUserPointer() == &c
                                 ? c.state_.body->state_.body.get()
                                 : nullptr;
  if (whole) whole->setUserIndex3(static_cast<int>(c.state_.serial) | (listening ? kListeningBit : 0));
}

void World::RefreshListeners() {
  for (BodySlot& s : bodies_)
    for (Collider* c : s.rb->state_.parts) SetListening(*c, Listens(*c));
  for (Collider* c : standalone_) SetListening(*c, Listens(*c));
}

Collider* World::ColliderOf(const btCollisionObject* object, int childIndex) const {
  // An object with one collider points at it; a body made of several points at the body.
  if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyTag) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->state_.parts.size())
    return body->state_.parts[static_cast<size_t>(childIndex)];
  return body->state_.parts.empty() ? nullptr : body->state_.parts.front();
}

// ---- what the components tell ------------------------------------------------------------

void World::Enlist(Rigidbody& b) {
  b.state_.world = this;
  if (b.state_.joined || b.state_.waiting) return;
  b.state_.waiting = true;
  waitingBodies_.push_back(&b);
}

void World::Enlist(Collider& c) {
  c.state_.world = this;
  if (c.state_.slot == Slot::None) Wait(c);
}

void World::Changed(Rigidbody& b) {
  if (b.state_.settingsDirty) return;
  b.state_.settingsDirty = true;
  changedBodies_.push_back(&b);
}

void World::Changed(Collider& c) {
  if (c.state_.dirty) return;
  c.state_.dirty = true;
  changedColliders_.push_back(&c);
}

void World::Commanded(Rigidbody& b) { bodies_[b.state_.index].commanded = true; }

void World::Leave(Rigidbody& b) {
  if (b.state_.waiting) {
    std::erase(waitingBodies_, &b);
    b.state_.waiting = false;
  }
  if (b.state_.settingsDirty) {
    std::erase(changedBodies_, &b);
    b.state_.settingsDirty = false;
  }
  if (b.state_.joined) {
    RemoveBody(b);
    // Its colliders find their place again at the next step: on a body higher up, or static.
    std::vector<Collider*> parts = std::move(b.state_.parts);
    b.state_.parts.clear();
    for (Collider* c : parts) {
      c->state_.slot = Slot::None;
      c->state_.body = nullptr;
      c->state_.part = -1;
      Wait(*c);
    }
    std::vector<Collider*> followers;
    for (Collider* c : standalone_)
      if (c->state_.body == &b) followers.push_back(c);
    for (Collider* c : followers) {
      RemoveStandalone(*c);
      Wait(*c);
    }
    b.state_.body->setCollisionShape(emptyShape_.get());
    b.state_.body->setUserPointer(&b);
    b.state_.body->setUserIndex(kBodyTag);
    if (b.state_.compound)
      while (b.state_.compound->getNumChildShapes() > 0) b.state_.compound->removeChildShapeByIndex(0);
  }
  b.state_.applied.reset();
  b.state_.world = nullptr;
}

void World::Leave(Collider& c) {
  switch (c.state_.slot) {
    case Slot::Waiting:
      std::erase(waitingColliders_, &c);
      break;
    case Slot::Part:
      DetachPart(c);
      break;
    case Slot::Standalone:
      if (!c.isTrigger_) WakeBodiesTouching(*c.state_.object);
      RemoveStandalone(c);
      break;
    case Slot::None:
      break;
  }
  if (c.state_.dirty) {
    std::erase(changedColliders_, &c);
    c.state_.dirty = false;
  }
  if (c.state_.serial) contacts_->Departed(c.state_.serial);
  c.state_.slot = Slot::None;
  c.state_.body = nullptr;
  c.state_.world = nullptr;
}

void World::WakeBodiesTouching(const btCollisionObject& object) {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    if (other && other->getActivationState() == ISLAND_SLEEPING) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// ---- the step ----------------------------------------------------------------------------

void World::Step(float step) {
  Prepare(step);
  if (listenersFrame_ != app_->GetTime().frameCount) {
    // Once a frame, and only when components came or went somewhere since the last look.
    listenersFrame_ = app_->GetTime().frameCount;
    if (listenersVersion_ != app_->ComponentsVersion()) {
      listenersVersion_ = app_->ComponentsVersion();
      RefreshListeners();
    }
  }
  if (triggers_ > 0) contacts_->ClearTriggerManifolds(*dispatcher_);
  world_->stepSimulation(step, 0);  // no sub-steps: exactly one step of dt
  ++steps_;
  WriteBack();
  contacts_->Collect(*dispatcher_);
  contacts_->Deliver(*app_);
}

void World::Prepare(float dt) {
  step_ = dt;
  std::vector<Rigidbody*> joined = JoinWaitingBodies();
  ApplyChanges();
  AttachWaitingColliders();
  for (Rigidbody* b : joined) {
    if (!b->state_.joined) continue;
    RebuildBodyShape(*b);
    ApplyBodySettings(*b);  // adds it to Bullet, with its shape
  }

  // One pass over the bodies does everything a body needs, while its data is at hand. Bodies
  // that are about to be destroyed are put aside and leave after the pass. Destructions are
  // only looked for when the scenes changed since a pass that found none: asking for one is a
  // change.
  const uint64_t version = app_->HierarchyVersion();
  const bool lookForDoomed = !doomedChecked_ || doomedVersion_ != version;
  Changes changes;
  const size_t count = bodies_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) {
      const BodySlot& ahead = bodies_[i + kPrefetchAhead];
      // The rest of the object is read only when looking for destructions.
      if (lookForDoomed)
        Prefetch(ahead.object, sizeof(SceneObject));
      else
        Prefetch(&ahead.object->GetTransform(), sizeof(Transform));
      Prefetch(&ahead.body->getLinearVelocity(), sizeof(btVector3));
    }
    BodySlot& s = bodies_[i];
    if (lookForDoomed && Doomed(*s.object)) {  // destruction asked for: leaves now, not at the end of the frame
      changes.doomedBodies.push_back(s.rb);
      continue;
    }
    // A transform that nobody changed since the body's pose was last taken from it or written
    // to it is where the body left it, at the scale its shape was built for.
    Transform& t = s.object->GetTransform();
    const bool moved = s.sharesObject || t.HasChanged(Transform::kBodyMark);
    if (moved) {
      t.ClearChanged(Transform::kBodyMark);
      if (s.partsOnObject && glm::abs(t.LossyScale()) != s.scale) s.shapeDirty = true;
    }
    if (s.childParts) CheckChildParts(*s.rb, s, changes);
    if (s.shapeDirty) RebuildBodyShape(*s.rb);
    if (!moved && !s.kinematic && !s.commanded) {
      // The common case, kept in the loop: a body that Bullet alone moves.
      s.velocityBeforeStep = ToGlm(s.body->getLinearVelocity());
    } else {
      PushBody(s, dt, moved);
    }
  }
  // Colliders with a collision object of their own look at their transforms only when these
  // (or one above them) changed since the last pass took them.
  synced_.clear();
  for (Collider* c : standalone_) {
    Transform& t = c->GetTransform();
    if (lookForDoomed && Doomed(c->Owner())) {
      changes.leaving.push_back(c);
    } else if (!t.HasChanged(Transform::kPhysicsMark)) {
      // Where it was: a static collider that moved in the last step is at rest again.
      btRigidBody& o = *c->state_.object;
      if (!c->state_.body && o.getActivationState() != ISLAND_SLEEPING) o.setActivationState(ISLAND_SLEEPING);
    } else if (glm::abs(t.LossyScale()) != c->state_.built.scale) {
      changes.reshape.push_back(c);
    } else {
      PushStandalone(*c);
      synced_.push_back(&t);
    }
  }
  // (Cleared after the pass: several colliders may share one transform.)
  for (Transform* t : synced_) t->ClearChanged(Transform::kPhysicsMark);
  if (changes.Empty()) {
    doomedChecked_ = true;
    doomedVersion_ = version;
  } else {
    doomedChecked_ = false;
    Apply(changes);
  }
}

std::vector<Rigidbody*> World::JoinWaitingBodies() {
  std::vector<Rigidbody*> joined;
  if (waitingBodies_.empty()) return joined;
  std::vector<Rigidbody*> waiting = std::move(waitingBodies_);
  waitingBodies_.clear();
  for (Rigidbody* b : waiting) {
    b->state_.waiting = false;
    if (Doomed(b->Owner())) {
      b->state_.world = nullptr;
      continue;
    }
    AddBody(*b);
    MarkSubtreeColliders(b->Owner());
    joined.push_back(b);
  }
  return joined;
}

void World::ApplyChanges() {
  if (!changedBodies_.empty()) {
    std::vector<Rigidbody*> changed = std::move(changedBodies_);
    changedBodies_.clear();
    for (Rigidbody* b : changed) {
      b->state_.settingsDirty = false;
      if (b->state_.joined && b->state_.body->isInWorld())
        ApplyBodySettings(*b);  // (a body just joining gets them below)
    }
  }
  if (changedColliders_.empty()) return;
  std::vector<Collider*> changed = std::move(changedColliders_);
  changedColliders_.clear();
  for (Collider* c : changed) {
    c->state_.dirty = false;
    if (c->state_.slot != Slot::Part && c->state_.slot != Slot::Standalone) continue;
    if (c->isTrigger_ != c->state_.builtTrigger) {
      // A trigger has a collision object of its own; a solid collider may be part of a body.
      if (c->state_.slot == Slot::Part)
        DetachPart(*c);
      else
        RemoveStandalone(*c);
      Wait(*c);
    } else if (c->state_.built != CurrentDesc(*c)) {
      if (c->state_.slot == Slot::Part)
        MarkShapeDirty(*c->state_.body);
      else
        Reshape(*c);
    } else if (c->material_ != c->state_.builtMaterial) {
      if (c->state_.slot == Slot::Standalone) {
        ApplyMaterial(*c->state_.object, c->material_);
        c->state_.builtMaterial = c->material_;
      } else if (c->state_.body->state_.parts.front() == c) {  // a body's colliders share its first one's material
        ApplyMaterial(*c->state_.body->state_.body, c->material_);
        c->state_.builtMaterial = c->material_;
      }
    }
  }
}

void World::AttachWaitingColliders() {
  if (waitingColliders_.empty()) return;
  std::vector<Collider*> waiting = std::move(waitingColliders_);
  waitingColliders_.clear();
  for (Collider* c : waiting) {
    c->state_.slot = Slot::None;
    if (!c->IsActiveAndEnabled() || Doomed(c->Owner())) {
      c->state_.world = nullptr;
      continue;
    }
    Rigidbody* body = nullptr;
    for (const Transform* t = &c->GetTransform(); t && !body; t = t->Parent())
      if (Rigidbody* rb = t->Owner().GetComponent<Rigidbody>(); rb && rb->state_.joined && rb->state_.world == this)
        body = rb;
    if (c->isTrigger_ || c->IsMesh()) {
      AttachStandalone(*c, body);
    } else if (body) {
      if (!c->state_.serial) c->state_.serial = nextSerial_++;
      c->state_.slot = Slot::Part;
      c->state_.body = body;
      c->state_.listening = Listens(*c);
      body->state_.parts.push_back(c);
      MarkShapeDirty(*body);
    } else {
      AttachStandalone(*c, nullptr);
    }
  }
}

void World::CheckChildParts(Rigidbody& b, BodySlot& slot, Changes& changes) {
  bool moved = false;
  for (size_t i = 0; i < b.state_.parts.size(); ++i) {
    Collider& c = *b.state_.parts[i];
    if (&c.Owner() == &b.Owner()) continue;
    if (Doomed(c.Owner())) {
      changes.leaving.push_back(&c);
      continue;
    }
    if (c.state_.built.scale != glm::abs(c.GetTransform().LossyScale())) slot.shapeDirty = true;
    if (slot.shapeDirty) continue;
    // Colliders on child objects that moved on their own move within the compound.
    Vec3 p;
    Quat q;
    RelativePose(c.GetTransform(), b.GetTransform(), p, q);
    if (p == c.state_.lastPosition && q == c.state_.lastRotation) continue;
    b.state_.compound->updateChildTransform(static_cast<int>(i), PartPose(b, c), false);
    moved = true;
  }
  if (moved && !slot.shapeDirty) {
    b.state_.compound->recalculateLocalAabb();
    world_->updateSingleAabb(slot.body);
  }
}

void World::Apply(Changes& changes) {
  for (Rigidbody* b : changes.doomedBodies) Leave(*b);
  for (Collider* c : changes.leaving)
    if (c->state_.world == this) Leave(*c);
  for (Collider* c : changes.reshape)
    if (c->state_.slot == Slot::Standalone) Reshape(*c);
  AttachWaitingColliders();
  for (BodySlot& s : bodies_)
    if (s.shapeDirty) RebuildBodyShape(*s.rb);
}

void World::PushBody(BodySlot& s, float dt, bool moved) {
  btRigidBody& body = *s.body;
  const Transform& t = s.object->GetTransform();
  const Vec3 position = moved ? t.Position() : s.lastPosition;
  const Quat rotation = moved ? t.Rotation() : s.lastRotation;
  if (moved && (position != s.lastPosition || rotation != s.lastRotation)) {
    // Game code moved the object: the body jumps there.
    PlaceBody(body, ToBt(position + ComOffset(*s.rb, rotation), rotation), true);
    s.lastPosition = position;
    s.lastRotation = rotation;
    if (!s.kinematic) body.activate(true);
  }

  if (s.kinematic) {
    // The engine drives kinematic bodies; Bullet derives their velocity from the move.
    Rigidbody& b = *s.rb;
    Vec3 p = position;
    Quat q = rotation;
    if (b.state_.moveRotation) {
      q = *b.state_.moveRotation;
      p += b.state_.kinematicVelocity * dt;
    } else {
      const Vec3 w = b.state_.kinematicAngularVelocity;
      const float speed = glm::length(w);
      const Vec3 centre = position + ComOffset(b, rotation) + b.state_.kinematicVelocity * dt;
      if (speed > 0.0f) q = glm::normalize(glm::angleAxis(speed * dt, w / speed) * rotation);
      p = centre - ComOffset(b, q);
    }
    if (b.state_.movePosition) p = *b.state_.movePosition;
    s.stepMoved = p != position || q != rotation;
    if (s.stepMoved) {
      s.stepPosition = p;
      s.stepRotation = q;
      PlaceBody(body, ToBt(p + ComOffset(b, q), q), false);
    }
    b.state_.movePosition.reset();
    b.state_.moveRotation.reset();
    return;
  }
  if (s.commanded) {
    Rigidbody& b = *s.rb;
    if (b.state_.movePosition || b.state_.moveRotation) {
      const Vec3 p = b.state_.movePosition.value_or(position);
      const Quat q = b.state_.moveRotation.value_or(rotation);
      PlaceBody(body, ToBt(p + ComOffset(b, q), q), true);
      body.activate(true);
      b.state_.movePosition.reset();
      b.state_.moveRotation.reset();
    }
    if (b.state_.pendingForce != Vec3(0.0f) || b.state_.pendingAcceleration != Vec3(0.0f)) {
      body.applyCentralForce(
          ToBt(FilterLinear(b, b.state_.pendingForce + b.state_.pendingAcceleration * std::max(b.mass_, 1e-6f))));
      body.activate(true);
      b.state_.pendingForce = b.state_.pendingAcceleration = Vec3(0.0f);
    }
    s.commanded = false;
  }
  s.velocityBeforeStep = ToGlm(body.getLinearVelocity());
}

void World::PushStandalone(Collider& c) {
  const Transform& t = c.GetTransform();
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  btRigidBody& o = *c.state_.object;
  if (position == c.state_.lastPosition && rotation == c.state_.lastRotation) {
    if (!c.state_.body && o.getActivationState() != ISLAND_SLEEPING) o.setActivationState(ISLAND_SLEEPING);
    return;
  }
  c.state_.lastPosition = position;
  c.state_.lastRotation = rotation;
  const btTransform pose = ToBt(position + rotation * c.state_.built.center, rotation);
  o.setWorldTransform(pose);
  if (!c.state_.body) {
    // A static collider jumps. Bullet looks again at its pairs only while it counts as awake:
    // for the step in which it moved.
    o.setInterpolationWorldTransform(pose);
    o.setActivationState(ACTIVE_TAG);
  }
  // One that follows a body moves, so that it pushes what it meets.
  world_->updateSingleAabb(&o);
}

void World::WriteBack() {
  const size_t count = bodies_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) {
      const BodySlot& ahead = bodies_[i + kPrefetchAhead];
      Prefetch(&ahead.object->GetTransform(), sizeof(Transform));
      Prefetch(ahead.body, sizeof(btCollisionObject));  // its pose and activation state
    }
    BodySlot& s = bodies_[i];
    Transform& t = s.object->GetTransform();
    if (s.kinematic) {
      if (!s.stepMoved) continue;
      WritePose(t, s.stepPosition, s.stepRotation, s.lastPosition, s.lastRotation);
      if (!s.sharesObject) t.ClearChanged(Transform::kBodyMark);  // (its children keep theirs)
      s.stepMoved = false;
      continue;
    }
    // A sleeping body does not move; one that fell asleep in this step still moved in it.
    const bool active = s.body->isActive();
    if (!active && !s.wasActive) continue;
    s.wasActive = active;
    const btTransform& pose = s.body->getWorldTransform();
    const Quat rotation = RotationOf(pose, s.lastRotation);
    Vec3 position = ToGlm(pose.getOrigin());
    if (s.hasCenterOfMass) position -= ComOffset(*s.rb, rotation);
    if (position == s.lastPosition && rotation == s.lastRotation) continue;
    WritePose(t, position, rotation, s.lastPosition, s.lastRotation);
    if (!s.sharesObject) t.ClearChanged(Transform::kBodyMark);
  }
}

}  // namespace engine
