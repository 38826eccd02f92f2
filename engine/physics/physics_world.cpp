#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_detail.h"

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
void WritePose(Transform& t, const Vec3& position, const Quat& rotation, Vec3& heldPosition, Quat& heldRotation) {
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

// ---- the world ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Application& app) : app_(&app) {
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
  app.AddSystem(*this, SystemOrder::Physics);
}

PhysicsWorld::~PhysicsWorld() {
  app_->RemoveSystem(*this);
  // Scenes go before the world, so normally nothing is left; whatever is, forgets the world.
  while (!bodies_.empty()) Leave(*bodies_.back().rb);
  while (!waitingBodies_.empty()) Leave(*waitingBodies_.back());
  while (!standalone_.empty()) Leave(*standalone_.back());
  while (!waitingColliders_.empty()) Leave(*waitingColliders_.back());
  while (!changedBodies_.empty()) Leave(*changedBodies_.back());
  while (!changedColliders_.empty()) Leave(*changedColliders_.back());
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return *world_; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  // Bullet hands the new gravity only to awake bodies.
  for (BodySlot& s : bodies_)
    if (!s.kinematic) s.body->activate(true);
  world_->setGravity(ToBt(gravity));
}

bool PhysicsWorld::Doomed(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (t->Owner().IsDestroyRequested()) return true;
  return false;
}

bool PhysicsWorld::Reportable(const Collider& c) {
  return c.InWorld() && c.IsActiveAndEnabled() && !Doomed(c.Owner());
}

bool PhysicsWorld::Listens(const Collider& c) {
  const auto foreign = [&c](const SceneObject& object) {
    for (const auto& component : object.Components()) {
      const Component* k = component.get();
      if (k == &c || k == c.body_) continue;
      if (!dynamic_cast<const Collider*>(k) && !dynamic_cast<const Rigidbody*>(k)) return true;
    }
    return false;
  };
  if (foreign(c.Owner())) return true;
  return c.body_ && &c.body_->Owner() != &c.Owner() && foreign(c.body_->Owner());
}

void PhysicsWorld::SetListening(Collider& c, bool listening) {
  c.listening_ = listening;
  btCollisionObject* whole = c.slot_ == Collider::Slot::Standalone ? c.object_.get()
                             : c.slot_ == Collider::Slot::Part && c.body_->body_->getUserPointer() == &c
                                 ? c.body_->body_.get()
                                 : nullptr;
  if (whole) whole->setUserIndex3(static_cast<int>(c.serial_) | (listening ? kListeningBit : 0));
}

void PhysicsWorld::RefreshListeners() {
  for (BodySlot& s : bodies_)
    for (Collider* c : s.rb->parts_) SetListening(*c, Listens(*c));
  for (Collider* c : standalone_) SetListening(*c, Listens(*c));
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  // An object with one collider points at it; a body made of several points at the body.
  if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyTag) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->parts_.size())
    return body->parts_[static_cast<size_t>(childIndex)];
  return body->parts_.empty() ? nullptr : body->parts_.front();
}

// ---- what the components tell ------------------------------------------------------------

void PhysicsWorld::Enlist(Rigidbody& b) {
  b.world_ = this;
  if (b.joined_ || b.waiting_) return;
  b.waiting_ = true;
  waitingBodies_.push_back(&b);
}

void PhysicsWorld::Enlist(Collider& c) {
  c.world_ = this;
  if (c.slot_ == Collider::Slot::None) Wait(c);
}

void PhysicsWorld::Changed(Rigidbody& b) {
  if (b.settingsDirty_) return;
  b.settingsDirty_ = true;
  changedBodies_.push_back(&b);
}

void PhysicsWorld::Changed(Collider& c) {
  if (c.dirty_) return;
  c.dirty_ = true;
  changedColliders_.push_back(&c);
}

void PhysicsWorld::Commanded(Rigidbody& b) { bodies_[b.index_].commanded = true; }

void PhysicsWorld::Leave(Rigidbody& b) {
  if (b.waiting_) {
    std::erase(waitingBodies_, &b);
    b.waiting_ = false;
  }
  if (b.settingsDirty_) {
    std::erase(changedBodies_, &b);
    b.settingsDirty_ = false;
  }
  if (b.joined_) {
    RemoveBody(b);
    // Its colliders find their place again at the next step: on a body higher up, or static.
    std::vector<Collider*> parts = std::move(b.parts_);
    b.parts_.clear();
    for (Collider* c : parts) {
      c->slot_ = Collider::Slot::None;
      c->body_ = nullptr;
      c->part_ = -1;
      Wait(*c);
    }
    std::vector<Collider*> followers;
    for (Collider* c : standalone_)
      if (c->body_ == &b) followers.push_back(c);
    for (Collider* c : followers) {
      RemoveStandalone(*c);
      Wait(*c);
    }
    b.body_->setCollisionShape(emptyShape_.get());
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex(kBodyTag);
    if (b.compound_)
      while (b.compound_->getNumChildShapes() > 0) b.compound_->removeChildShapeByIndex(0);
  }
  b.applied_.reset();
  b.world_ = nullptr;
}

void PhysicsWorld::Leave(Collider& c) {
  switch (c.slot_) {
    case Collider::Slot::Waiting: std::erase(waitingColliders_, &c); break;
    case Collider::Slot::Part: DetachPart(c); break;
    case Collider::Slot::Standalone:
      if (!c.isTrigger_) WakeBodiesTouching(*c.object_);
      RemoveStandalone(c);
      break;
    case Collider::Slot::None: break;
  }
  if (c.dirty_) {
    std::erase(changedColliders_, &c);
    c.dirty_ = false;
  }
  if (c.serial_) contacts_->Departed(c.serial_);
  c.slot_ = Collider::Slot::None;
  c.body_ = nullptr;
  c.world_ = nullptr;
}

void PhysicsWorld::WakeBodiesTouching(const btCollisionObject& object) {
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

void PhysicsWorld::PhysicsStep(double dt) {
  const auto step = static_cast<float>(dt);
  Prepare(step);
  if (listenersFrame_ != app_->GetTime().frameCount) {
    listenersFrame_ = app_->GetTime().frameCount;
    RefreshListeners();
  }
  if (triggers_ > 0) contacts_->ClearTriggerManifolds(*dispatcher_);
  world_->stepSimulation(step, 0);  // no sub-steps: exactly one step of dt
  ++steps_;
  WriteBack();
  contacts_->Collect(*dispatcher_);
  contacts_->Deliver(*app_);
}

void PhysicsWorld::Prepare(float dt) {
  step_ = dt;
  std::vector<Rigidbody*> joined = JoinWaitingBodies();
  ApplyChanges();
  AttachWaitingColliders();
  for (Rigidbody* b : joined) {
    if (!b->joined_) continue;
    RebuildBodyShape(*b);
    ApplyBodySettings(*b);  // adds it to Bullet, with its shape
  }

  // One pass over the bodies does everything a body needs, while its data is at hand. Bodies
  // that are about to be destroyed are put aside and leave after the pass.
  Changes changes;
  const size_t count = bodies_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kPrefetchAhead < count) {
      const BodySlot& ahead = bodies_[i + kPrefetchAhead];
      Prefetch(ahead.object, sizeof(SceneObject));
      Prefetch(&ahead.body->getLinearVelocity(), sizeof(btVector3));
    }
    BodySlot& s = bodies_[i];
    if (Doomed(*s.object)) {  // destruction asked for: leaves now, not at the end of the frame
      changes.doomedBodies.push_back(s.rb);
      continue;
    }
    if (s.partsOnObject && glm::abs(s.object->GetTransform().LossyScale()) != s.scale) s.shapeDirty = true;
    if (s.childParts) CheckChildParts(*s.rb, s, changes);
    if (s.shapeDirty) RebuildBodyShape(*s.rb);
    PushBody(s, dt);
  }
  for (Collider* c : standalone_) {
    if (Doomed(c->Owner())) {
      changes.leaving.push_back(c);
    } else if (glm::abs(c->GetTransform().LossyScale()) != c->built_.scale) {
      changes.reshape.push_back(c);
    } else {
      PushStandalone(*c);
    }
  }
  if (!changes.Empty()) Apply(changes);
}

std::vector<Rigidbody*> PhysicsWorld::JoinWaitingBodies() {
  std::vector<Rigidbody*> joined;
  if (waitingBodies_.empty()) return joined;
  std::vector<Rigidbody*> waiting = std::move(waitingBodies_);
  waitingBodies_.clear();
  for (Rigidbody* b : waiting) {
    b->waiting_ = false;
    if (Doomed(b->Owner())) {
      b->world_ = nullptr;
      continue;
    }
    AddBody(*b);
    MarkSubtreeColliders(b->Owner());
    joined.push_back(b);
  }
  return joined;
}

void PhysicsWorld::ApplyChanges() {
  if (!changedBodies_.empty()) {
    std::vector<Rigidbody*> changed = std::move(changedBodies_);
    changedBodies_.clear();
    for (Rigidbody* b : changed) {
      b->settingsDirty_ = false;
      if (b->joined_ && b->body_->isInWorld()) ApplyBodySettings(*b);  // (a body just joining gets them below)
    }
  }
  if (changedColliders_.empty()) return;
  std::vector<Collider*> changed = std::move(changedColliders_);
  changedColliders_.clear();
  for (Collider* c : changed) {
    c->dirty_ = false;
    if (c->slot_ != Collider::Slot::Part && c->slot_ != Collider::Slot::Standalone) continue;
    if (c->isTrigger_ != c->builtTrigger_) {
      // A trigger has a collision object of its own; a solid collider may be part of a body.
      if (c->slot_ == Collider::Slot::Part) DetachPart(*c);
      else RemoveStandalone(*c);
      Wait(*c);
    } else if (c->built_ != c->CurrentDesc()) {
      if (c->slot_ == Collider::Slot::Part) MarkShapeDirty(*c->body_);
      else Reshape(*c);
    } else if (c->material_ != c->builtMaterial_) {
      if (c->slot_ == Collider::Slot::Standalone) {
        ApplyMaterial(*c->object_, c->material_);
        c->builtMaterial_ = c->material_;
      } else if (c->body_->parts_.front() == c) {  // a body's colliders share its first one's material
        ApplyMaterial(*c->body_->body_, c->material_);
        c->builtMaterial_ = c->material_;
      }
    }
  }
}

void PhysicsWorld::AttachWaitingColliders() {
  if (waitingColliders_.empty()) return;
  std::vector<Collider*> waiting = std::move(waitingColliders_);
  waitingColliders_.clear();
  for (Collider* c : waiting) {
    c->slot_ = Collider::Slot::None;
    if (!c->IsActiveAndEnabled() || Doomed(c->Owner())) {
      c->world_ = nullptr;
      continue;
    }
    Rigidbody* body = nullptr;
    for (const Transform* t = &c->GetTransform(); t && !body; t = t->Parent())
      if (Rigidbody* rb = t->Owner().GetComponent<Rigidbody>(); rb && rb->joined_ && rb->world_ == this) body = rb;
    if (c->isTrigger_ || c->IsMesh()) {
      AttachStandalone(*c, body);
    } else if (body) {
      if (!c->serial_) c->serial_ = nextSerial_++;
      c->slot_ = Collider::Slot::Part;
      c->body_ = body;
      c->listening_ = Listens(*c);
      body->parts_.push_back(c);
      MarkShapeDirty(*body);
    } else {
      AttachStandalone(*c, nullptr);
    }
  }
}

void PhysicsWorld::CheckChildParts(Rigidbody& b, BodySlot& slot, Changes& changes) {
  bool moved = false;
  for (size_t i = 0; i < b.parts_.size(); ++i) {
    Collider& c = *b.parts_[i];
    if (&c.Owner() == &b.Owner()) continue;
    if (Doomed(c.Owner())) {
      changes.leaving.push_back(&c);
      continue;
    }
    if (c.built_.scale != glm::abs(c.GetTransform().LossyScale())) slot.shapeDirty = true;
    if (slot.shapeDirty) continue;
    // Colliders on child objects that moved on their own move within the compound.
    Vec3 p;
    Quat q;
    RelativePose(c.GetTransform(), b.GetTransform(), p, q);
    if (p == c.lastPosition_ && q == c.lastRotation_) continue;
    b.compound_->updateChildTransform(static_cast<int>(i), PartPose(b, c), false);
    moved = true;
  }
  if (moved && !slot.shapeDirty) {
    b.compound_->recalculateLocalAabb();
    world_->updateSingleAabb(slot.body);
  }
}

void PhysicsWorld::Apply(Changes& changes) {
  for (Rigidbody* b : changes.doomedBodies) Leave(*b);
  for (Collider* c : changes.leaving)
    if (c->world_ == this) Leave(*c);
  for (Collider* c : changes.reshape)
    if (c->slot_ == Collider::Slot::Standalone) Reshape(*c);
  AttachWaitingColliders();
  for (BodySlot& s : bodies_)
    if (s.shapeDirty) RebuildBodyShape(*s.rb);
}

void PhysicsWorld::PushBody(BodySlot& s, float dt) {
  btRigidBody& body = *s.body;
  const Transform& t = s.object->GetTransform();
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  if (position != s.lastPosition || rotation != s.lastRotation) {
    // Game code moved the object: the body jumps there.
    PlaceBody(body, ToBt(position + s.rb->ComOffset(rotation), rotation), true);
    s.lastPosition = position;
    s.lastRotation = rotation;
    if (!s.kinematic) body.activate(true);
  }

  if (s.kinematic) {
    // The engine drives kinematic bodies; Bullet derives their velocity from the move.
    Rigidbody& b = *s.rb;
    Vec3 p = position;
    Quat q = rotation;
    if (b.moveRotation_) {
      q = *b.moveRotation_;
      p += b.kinematicVelocity_ * dt;
    } else {
      const Vec3 w = b.kinematicAngularVelocity_;
      const float speed = glm::length(w);
      const Vec3 centre = position + b.ComOffset(rotation) + b.kinematicVelocity_ * dt;
      if (speed > 0.0f) q = glm::normalize(glm::angleAxis(speed * dt, w / speed) * rotation);
      p = centre - b.ComOffset(q);
    }
    if (b.movePosition_) p = *b.movePosition_;
    s.stepMoved = p != position || q != rotation;
    if (s.stepMoved) {
      s.stepPosition = p;
      s.stepRotation = q;
      PlaceBody(body, ToBt(p + b.ComOffset(q), q), false);
    }
    b.movePosition_.reset();
    b.moveRotation_.reset();
    return;
  }
  if (s.commanded) {
    Rigidbody& b = *s.rb;
    if (b.movePosition_ || b.moveRotation_) {
      const Vec3 p = b.movePosition_.value_or(position);
      const Quat q = b.moveRotation_.value_or(rotation);
      PlaceBody(body, ToBt(p + b.ComOffset(q), q), true);
      body.activate(true);
      b.movePosition_.reset();
      b.moveRotation_.reset();
    }
    if (b.pendingForce_ != Vec3(0.0f) || b.pendingAcceleration_ != Vec3(0.0f)) {
      body.applyCentralForce(ToBt(b.FilterLinear(b.pendingForce_ + b.pendingAcceleration_ * std::max(b.mass_, 1e-6f))));
      body.activate(true);
      b.pendingForce_ = b.pendingAcceleration_ = Vec3(0.0f);
    }
    s.commanded = false;
  }
  s.velocityBeforeStep = ToGlm(body.getLinearVelocity());
}

void PhysicsWorld::PushStandalone(Collider& c) {
  const Transform& t = c.GetTransform();
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  btRigidBody& o = *c.object_;
  if (position == c.lastPosition_ && rotation == c.lastRotation_) {
    if (!c.body_ && o.getActivationState() != ISLAND_SLEEPING) o.setActivationState(ISLAND_SLEEPING);
    return;
  }
  c.lastPosition_ = position;
  c.lastRotation_ = rotation;
  const btTransform pose = ToBt(position + rotation * c.built_.center, rotation);
  o.setWorldTransform(pose);
  if (!c.body_) {
    // A static collider jumps. Bullet looks again at its pairs only while it counts as awake:
    // for the step in which it moved.
    o.setInterpolationWorldTransform(pose);
    o.setActivationState(ACTIVE_TAG);
  }
  // One that follows a body moves, so that it pushes what it meets.
  world_->updateSingleAabb(&o);
}

void PhysicsWorld::WriteBack() {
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
    if (s.hasCenterOfMass) position -= s.rb->ComOffset(rotation);
    if (position == s.lastPosition && rotation == s.lastRotation) continue;
    WritePose(t, position, rotation, s.lastPosition, s.lastRotation);
  }
}

}  // namespace engine
