// The physics world's bodies: joining and leaving, settings, shapes built from colliders.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_detail.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet damps by v *= (1 - d)^dt; the engine's drag means v /= (1 + drag * dt) each step.
btScalar DragToDamping(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const double d = 1.0 - std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
  return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

// The radius of the largest sphere inside a shape (for the swept sphere of continuous collision).
btScalar InnerRadius(const btCollisionShape* shape) {
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return static_cast<const btSphereShape*>(shape)->getRadius();
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return std::min({h.x(), h.y(), h.z()});
    }
    case CAPSULE_SHAPE_PROXYTYPE: return static_cast<const btCapsuleShape*>(shape)->getRadius();
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      btScalar r = 0.0f;
      for (int i = 0; i < compound->getNumChildShapes(); ++i) r = std::max(r, InnerRadius(compound->getChildShape(i)));
      return r;
    }
    default: return 0.0f;
  }
}

}  // namespace

// ---- joining and leaving -----------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& b) {
  btRigidBody& body = b.Body();
  BodySlot slot;
  slot.rb = &b;
  slot.body = &body;
  slot.object = &b.Owner();
  const Transform& t = b.GetTransform();
  slot.lastPosition = t.Position();
  slot.lastRotation = t.Rotation();
  PlaceBody(body, ToBt(slot.lastPosition + b.ComOffset(slot.lastRotation), slot.lastRotation), true);
  if (!body.getCollisionShape()) body.setCollisionShape(emptyShape_.get());
  b.joined_ = true;
  b.index_ = bodies_.size();
  bodies_.push_back(slot);
  b.applied_.reset();
  // It goes into Bullet once its colliders have made its shape (see PhysicsWorld::Prepare).
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (b.body_->isInWorld()) world_->removeRigidBody(b.body_.get());
  bodies_[b.index_] = bodies_.back();
  bodies_[b.index_].rb->index_ = b.index_;
  bodies_.pop_back();
  b.joined_ = false;
}

void PhysicsWorld::MarkShapeDirty(Rigidbody& b) {
  if (b.joined_) bodies_[b.index_].shapeDirty = true;
}

void PhysicsWorld::Wait(Collider& c) {
  c.slot_ = Collider::Slot::Waiting;
  waitingColliders_.push_back(&c);
}

void PhysicsWorld::DetachPart(Collider& c) {
  Rigidbody& b = *c.body_;
  std::erase(b.parts_, &c);
  c.part_ = -1;
  c.slot_ = Collider::Slot::None;
  c.body_ = nullptr;
  // At once: Bullet must not keep a shape that its collider may soon free.
  RebuildBodyShape(b);
}

void PhysicsWorld::AttachStandalone(Collider& c, Rigidbody* follow) {
  if (!c.shape_ || c.built_ != c.CurrentDesc() || c.builtTrigger_ != c.isTrigger_) c.RebuildShape();
  if (!c.object_) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape_.get());
    c.object_ = std::make_unique<btRigidBody>(info);
    c.object_->setUserPointer(&c);
    c.object_->setUserIndex(kColliderTag);
  }
  btRigidBody& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= follow ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.forceActivationState(follow ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  if (follow) o.setIgnoreCollisionCheck(follow->body_.get(), true);  // not with its own body
  const Transform& t = c.GetTransform();
  c.lastPosition_ = t.Position();
  c.lastRotation_ = t.Rotation();
  const btTransform pose = ToBt(c.lastPosition_ + c.lastRotation_ * c.built_.center, c.lastRotation_);
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);
  o.setLinearVelocity(btVector3(0, 0, 0));
  o.setAngularVelocity(btVector3(0, 0, 0));
  ApplyMaterial(o, c.material_);
  c.builtMaterial_ = c.material_;
  const int group = c.isTrigger_ ? kTriggerGroup : follow ? kKinematicGroup : kStaticGroup;
  world_->addRigidBody(&o, group, MaskOf(group));  // (a static one is put to sleep, as it should)
  if (c.isTrigger_) ++triggers_;
  if (!c.serial_) c.serial_ = nextSerial_++;
  c.slot_ = Collider::Slot::Standalone;
  c.body_ = follow;
  c.index_ = standalone_.size();
  standalone_.push_back(&c);
  SetListening(c, Listens(c));
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
  world_->removeRigidBody(c.object_.get());
  if (c.object_->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) --triggers_;
  if (c.body_ && c.body_->body_) c.object_->setIgnoreCollisionCheck(c.body_->body_.get(), false);
  Collider* last = standalone_.back();
  standalone_[c.index_] = last;
  last->index_ = c.index_;
  standalone_.pop_back();
  c.slot_ = Collider::Slot::None;
  c.body_ = nullptr;
}

void PhysicsWorld::Reshape(Collider& c) {
  Rigidbody* follow = c.body_;
  RemoveStandalone(c);
  c.RebuildShape();
  AttachStandalone(c, follow);
}

void PhysicsWorld::MarkSubtreeColliders(SceneObject& root) {
  std::vector<Collider*> colliders;
  root.GetComponentsInChildren<Collider>(colliders);
  for (Collider* c : colliders) {
    if (c->world_ != this) continue;
    if (c->slot_ == Collider::Slot::Part) {
      DetachPart(*c);
      Wait(*c);
    } else if (c->slot_ == Collider::Slot::Standalone) {
      RemoveStandalone(*c);
      Wait(*c);
    }
  }
}

// ---- settings and shapes -----------------------------------------------------------------

std::shared_ptr<btCollisionShape> PhysicsWorld::SharedShape(const ShapeDesc& desc, Collider& maker) {
  const auto key = std::make_tuple(desc.kind, desc.params[0], desc.params[1], desc.params[2], desc.params[3]);
  std::weak_ptr<btCollisionShape>& entry = shapes_[key];
  if (auto shape = entry.lock()) return shape;
  std::shared_ptr<btCollisionShape> shape = maker.MakeShape(desc);
  entry = shape;
  if (shapes_.size() > 256) std::erase_if(shapes_, [](const auto& e) { return e.second.expired(); });
  return shape;
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& b) {
  const Rigidbody::Applied want = b.Wanted(step_);
  if (b.applied_ && *b.applied_ == want) return;
  btRigidBody& body = *b.body_;
  // Only a change of kind moves the body to another collision group.
  const bool regroup = !body.isInWorld() || !b.applied_ || b.applied_->isKinematic != want.isKinematic;
  const bool comMoved = b.applied_ && b.applied_->centerOfMass != want.centerOfMass;
  if (regroup && body.isInWorld()) world_->removeRigidBody(&body);

  int flags = body.getCollisionFlags();
  flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (b.isKinematic_) {
    body.forceActivationState(DISABLE_DEACTIVATION);
    if (!b.applied_ || !b.applied_->isKinematic)
      body.setInterpolationWorldTransform(body.getWorldTransform());  // no made-up velocity from a switch
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.setFlags(b.useGravity_ ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.useGravity_ && !b.isKinematic_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  body.setDamping(DragToDamping(b.drag_, step_), DragToDamping(b.angularDrag_, step_));
  body.setLinearFactor(btVector3(b.freezePositionX_ ? 0 : 1, b.freezePositionY_ ? 0 : 1, b.freezePositionZ_ ? 0 : 1));
  body.setAngularFactor(btVector3(b.freezeRotationX_ ? 0 : 1, b.freezeRotationY_ ? 0 : 1, b.freezeRotationZ_ ? 0 : 1));
  if (!b.isKinematic_) {
    body.setLinearVelocity(ToBt(b.FilterLinear(ToGlm(body.getLinearVelocity()))));
    body.setAngularVelocity(ToBt(b.FilterAngular(ToGlm(body.getAngularVelocity()))));
  }
  b.applied_ = want;
  UpdateMass(b);
  if (regroup) {
    const int group = b.isKinematic_ ? kKinematicGroup : kDynamicGroup;
    world_->addRigidBody(&body, group, MaskOf(group));
  }
  if (!b.joined_) return;
  BodySlot& slot = bodies_[b.index_];
  slot.kinematic = b.isKinematic_;
  slot.hasCenterOfMass = b.centerOfMass_ != Vec3(0.0f);
  slot.commanded = true;  // pending forces and moves are looked at again
  if (comMoved) {
    const Transform& t = b.GetTransform();
    PlaceBody(body, ToBt(t.Position() + b.ComOffset(t.Rotation()), t.Rotation()), true);
    slot.shapeDirty = true;
  }
}

void PhysicsWorld::UpdateMass(Rigidbody& b) {
  btRigidBody& body = *b.body_;
  const btCollisionShape* shape = body.getCollisionShape();
  if (b.isKinematic_) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));  // (marks the body static: it is not)
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    const float mass = std::max(b.mass_, 1e-6f);
    btVector3 inertia = btVector3(1, 1, 1) * (0.1f * mass);
    if (shape && shape != emptyShape_.get()) shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
  const btScalar inner = shape ? InnerRadius(shape) : 0.0f;
  if (b.collisionDetectionMode_ == CollisionDetectionMode::Continuous && inner > 0.0f) {
    // Sweep once a step moves the body by more than half its inner radius, with a sphere a bit
    // smaller than the body, so that the body stops just inside what it hits.
    body.setCcdMotionThreshold(inner * 0.5f);
    body.setCcdSweptSphereRadius(inner * 0.8f);
  } else {
    body.setCcdMotionThreshold(0.0f);
    body.setCcdSweptSphereRadius(0.0f);
  }
}

void PhysicsWorld::RebuildBodyShape(Rigidbody& b) {
  btRigidBody& body = *b.body_;
  // Let go of the old shapes before any of them is rebuilt.
  btCollisionShape* before = body.getCollisionShape();
  if (b.compound_)
    while (b.compound_->getNumChildShapes() > 0) b.compound_->removeChildShapeByIndex(0);
  for (Collider* c : b.parts_)
    if (!c->shape_ || c->built_ != c->CurrentDesc()) c->RebuildShape();

  const Vec3 com = b.centerOfMass_ * glm::abs(b.GetTransform().LossyScale());
  const bool single = b.parts_.size() == 1 && &b.parts_[0]->Owner() == &b.Owner() &&
                      b.parts_[0]->built_.center == Vec3(0.0f) && com == Vec3(0.0f);
  btCollisionShape* shape = emptyShape_.get();
  b.hasChildParts_ = false;
  bool partsOnObject = false;
  if (single) {
    shape = b.parts_[0]->shape_.get();
    b.parts_[0]->part_ = 0;
    partsOnObject = true;
  } else if (!b.parts_.empty()) {
    if (!b.compound_) b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts_.size()));
    for (size_t i = 0; i < b.parts_.size(); ++i) {
      Collider& c = *b.parts_[i];
      if (&c.Owner() != &b.Owner()) b.hasChildParts_ = true;
      else partsOnObject = true;
      b.compound_->addChildShape(PartPose(b, c), c.shape_.get());
      c.part_ = static_cast<int>(i);
    }
    shape = b.compound_.get();
  }
  if (single) {
    body.setUserPointer(b.parts_[0]);
    body.setUserIndex(kColliderTag);
    SetListening(*b.parts_[0], b.parts_[0]->listening_);
  } else {
    body.setUserPointer(&b);
    body.setUserIndex(kBodyTag);
  }
  if (shape != before) {
    body.setCollisionShape(shape);
    if (body.getBroadphaseHandle())  // a new shape: the old pairs and their contacts go
      world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                             dispatcher_.get());
  }
  if (!b.parts_.empty()) {
    ApplyMaterial(body, b.parts_.front()->material_);
    b.parts_.front()->builtMaterial_ = b.parts_.front()->material_;
  }
  UpdateMass(b);
  if (body.isInWorld()) world_->updateSingleAabb(&body);
  if (b.joined_) {
    BodySlot& slot = bodies_[b.index_];
    slot.shapeDirty = false;
    slot.scale = glm::abs(b.GetTransform().LossyScale());
    slot.partsOnObject = partsOnObject;
    slot.childParts = b.hasChildParts_;
  }
}

btTransform PhysicsWorld::PartPose(Rigidbody& b, Collider& c) {
  // In the body's frame: at its centre of mass, turned with the object, not scaled.
  Vec3 p(0.0f);
  Quat q = kIdentityRotation;
  if (&c.Owner() != &b.Owner()) RelativePose(c.GetTransform(), b.GetTransform(), p, q);
  c.lastPosition_ = p;
  c.lastRotation_ = q;
  const Vec3 bodyScale = glm::abs(b.GetTransform().LossyScale());
  const Vec3 local = (p - b.centerOfMass_) * bodyScale + q * c.built_.center;
  return ToBt(local, q);
}

}  // namespace engine
