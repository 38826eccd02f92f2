// The physics world's bodies: joining and leaving, settings, shapes built from colliders.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/detail/world_detail.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet damps by v *= (1 - d)^dt; the engine's drag means v /= (1 + drag * dt) each step.
btScalar DragToDamping(float drag, float dt) {
  // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, 1.02^-50 is about
  // 0.37, so d is about 0.63, and one step then scales the velocity by 0.98. The early return also
  // keeps a zero dt out of the division.
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const double d = 1.0 - std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
  return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

// The radius of the largest sphere inside a shape (for the swept sphere of continuous collision).
btScalar InnerRadius(const btCollisionShape* shape) {
  // A box with half extents 0.5, 0.1 and 2 gives 0.1, and a compound gives the best of its
  // children. Kinds not listed give 0, which UpdateMass takes as no continuous detection.
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return static_cast<const btSphereShape*>(shape)->getRadius();
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return std::min({h.x(), h.y(), h.z()});
    }
    case CAPSULE_SHAPE_PROXYTYPE:
      return static_cast<const btCapsuleShape*>(shape)->getRadius();
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      btScalar r = 0.0f;
      for (int i = 0; i < compound->getNumChildShapes(); ++i) r = std::max(r, InnerRadius(compound->getChildShape(i)));
      return r;
    }
    default:
      return 0.0f;
  }
}

}  // namespace

// ---- joining and leaving -----------------------------------------------------------------

void World::AddBody(Rigidbody& b) {
  btRigidBody& body = BulletBodyOf(b);
  BodySlot slot;
  slot.rb = &b;
  slot.body = &body;
  slot.object = &b.Owner();
  const Transform& t = b.GetTransform();
  slot.lastPosition = t.Position();
  slot.lastRotation = t.Rotation();
  // Bullet's origin for a body is its centre of mass, not the object's position, hence the offset.
  PlaceBody(body, ToBt(slot.lastPosition + ComOffset(b, slot.lastRotation), slot.lastRotation), true);
  if (!body.getCollisionShape()) body.setCollisionShape(emptyShape_.get());
  // Two bodies on one object would clear each other's change mark on the transform, so both slots
  // are flagged and Prepare compares their poses at every step instead.
  for (Rigidbody* other : b.Owner().GetComponents<Rigidbody>())
    if (other != &b && other->state_.joined && other->state_.world == this)
      slot.sharesObject = bodies_[other->state_.index].sharesObject = true;
  b.state_.joined = true;
  b.state_.index = bodies_.size();
  bodies_.push_back(slot);
  // With no applied settings on record, ApplyBodySettings cannot return early, so it sets
  // everything and adds the body to Bullet.
  b.state_.applied.reset();
  // It goes into Bullet once its colliders have made its shape (see World::Prepare).
}

void World::RemoveBody(Rigidbody& b) {
  if (b.state_.body->isInWorld()) world_->removeRigidBody(b.state_.body.get());
  // The last slot fills the gap, so removal is cheap but changes the order: taking slot 1 out of 4
  // moves slot 3 to 1. Its body must learn the new index, and no loop over bodies_ may remove
  // while it runs.
  bodies_[b.state_.index] = bodies_.back();
  bodies_[b.state_.index].rb->state_.index = b.state_.index;
  bodies_.pop_back();
  b.state_.joined = false;
}

void World::MarkShapeDirty(Rigidbody& b) {
  // Only sets a flag, so several changes before a step cost one rebuild in Prepare. A body that
  // has not joined needs no flag, since joining builds its shape anyway.
  if (b.state_.joined) bodies_[b.state_.index].shapeDirty = true;
}

void World::Wait(Collider& c) {
  // The collider must already be out of its former place; AttachWaitingColliders then picks the
  // new one.
  c.state_.slot = Slot::Waiting;
  waitingColliders_.push_back(&c);
}

void World::DetachPart(Collider& c) {
  // The reference is taken first, because the collider's body pointer is cleared before the
  // rebuild needs it.
  Rigidbody& b = *c.state_.body;
  std::erase(b.state_.parts, &c);
  c.state_.part = -1;
  c.state_.slot = Slot::None;
  c.state_.body = nullptr;
  // At once: Bullet must not keep a shape that its collider may soon free.
  RebuildBodyShape(b);
}

void World::AttachStandalone(Collider& c, Rigidbody* follow) {
  // With a body to follow, the collider becomes a kinematic object; without one, a static object.
  if (!c.state_.shape || c.state_.built != CurrentDesc(c) || c.state_.builtTrigger != c.isTrigger_) RebuildShape(c);
  if (!c.state_.object) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.state_.shape.get());
    c.state_.object = std::make_unique<btRigidBody>(info);
    c.state_.object->setUserPointer(&c);
    c.state_.object->setUserIndex(kColliderTag);
  }
  btRigidBody& o = *c.state_.object;
  o.setCollisionShape(c.state_.shape.get());
  // The Bullet object is kept and reused when a collider is attached again, so flags from its
  // former role are cleared first.
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= follow ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, which a reused object
  // may still have.
  o.forceActivationState(follow ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  if (follow) o.setIgnoreCollisionCheck(follow->state_.body.get(), true);  // not with its own body
  const Transform& t = c.GetTransform();
  c.state_.lastPosition = t.Position();
  c.state_.lastRotation = t.Rotation();
  // The centre turns with the object: a centre of (1, 0, 0) on an object turned 90 degrees about y
  // lies at (0, 0, -1) from its position.
  const btTransform pose =
      ToBt(c.state_.lastPosition + c.state_.lastRotation * c.state_.built.center, c.state_.lastRotation);
  o.setWorldTransform(pose);
  // Equal poses and zero velocities keep Bullet from deriving a speed out of the jump to this
  // place.
  o.setInterpolationWorldTransform(pose);
  o.setLinearVelocity(btVector3(0, 0, 0));
  o.setAngularVelocity(btVector3(0, 0, 0));
  ApplyMaterial(o, c.material_);
  c.state_.builtMaterial = c.material_;
  const int group = c.isTrigger_ ? kTriggerGroup : follow ? kKinematicGroup : kStaticGroup;
  world_->addRigidBody(&o, group, MaskOf(group));  // (a static one is put to sleep, as it should)
  // Step clears trigger manifolds only while this count is above zero, so it must match the
  // triggers attached.
  if (c.isTrigger_) ++triggers_;
  // Zero means no serial yet. Once given, it stays the same through later detaching and attaching.
  if (!c.state_.serial) c.state_.serial = nextSerial_++;
  c.state_.slot = Slot::Standalone;
  c.state_.body = follow;
  c.state_.index = standalone_.size();
  standalone_.push_back(&c);
  // Comes last, because SetListening reads the slot and the serial set above.
  SetListening(c, Listens(c));
}

void World::RemoveStandalone(Collider& c) {
  world_->removeRigidBody(c.state_.object.get());
  // Asks the object's flag, not isTrigger_: the setting may have changed since attaching, and the
  // count must drop only for what was counted.
  if (c.state_.object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) --triggers_;
  if (c.state_.body && c.state_.body->state_.body)
    c.state_.object->setIgnoreCollisionCheck(c.state_.body->state_.body.get(), false);
  Collider* last = standalone_.back();
  standalone_[c.state_.index] = last;
  last->state_.index = c.state_.index;
  standalone_.pop_back();
  c.state_.slot = Slot::None;
  c.state_.body = nullptr;
}

void World::Reshape(Collider& c) {
  // Saved first, because RemoveStandalone clears it.
  Rigidbody* follow = c.state_.body;
  RemoveStandalone(c);
  RebuildShape(c);
  AttachStandalone(c, follow);
}

void World::MarkSubtreeColliders(SceneObject& root) {
  std::vector<Collider*> colliders;
  root.GetComponentsInChildren<Collider>(colliders);
  // A newly joined body may now be the nearest one above these colliders, so attached ones go back
  // to waiting and search upwards again. Those already waiting need nothing.
  for (Collider* c : colliders) {
    if (c->state_.world != this) continue;
    if (c->state_.slot == Slot::Part) {
      DetachPart(*c);
      Wait(*c);
    } else if (c->state_.slot == Slot::Standalone) {
      RemoveStandalone(*c);
      Wait(*c);
    }
  }
}

// ---- settings and shapes -----------------------------------------------------------------

std::shared_ptr<btCollisionShape> World::SharedShape(const ShapeDesc& desc, Collider& maker) {
  // Colliders with equal descriptions share one shape. The map holds weak pointers only, so a
  // shape is freed with its last user.
  const auto key = std::make_tuple(desc.kind, desc.params[0], desc.params[1], desc.params[2], desc.params[3]);
  std::weak_ptr<btCollisionShape>& entry = shapes_[key];
  if (auto shape = entry.lock()) return shape;
  std::shared_ptr<btCollisionShape> shape = maker.MakeShape(desc);
  entry = shape;
  // Dead entries are swept only once the map passes 256. The new one survives, as the local
  // pointer still holds it.
  if (shapes_.size() > 256) std::erase_if(shapes_, [](const auto& e) { return e.second.expired(); });
  return shape;
}

AppliedSettings World::Wanted(const Rigidbody& b) const {
  // The step length is included because damping is computed from it.
  return AppliedSettings{b.mass_,
                         b.drag_,
                         b.angularDrag_,
                         b.useGravity_,
                         b.isKinematic_,
                         static_cast<unsigned>(b.Constraints()),
                         static_cast<int>(b.collisionDetectionMode_),
                         b.centerOfMass_,
                         step_};
}

void World::ApplyBodySettings(Rigidbody& b) {
  const AppliedSettings want = Wanted(b);
  if (b.state_.applied && *b.state_.applied == want) return;
  btRigidBody& body = *b.state_.body;
  // Only a change of kind moves the body to another collision group.
  const bool regroup = !body.isInWorld() || !b.state_.applied || b.state_.applied->isKinematic != want.isKinematic;
  const bool comMoved = b.state_.applied && b.state_.applied->centerOfMass != want.centerOfMass;
  // Bullet takes the group and mask when a body is added, so a change of kind means removing it
  // and adding it again.
  if (regroup && body.isInWorld()) world_->removeRigidBody(&body);

  int flags = body.getCollisionFlags();
  flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (b.isKinematic_) {
    body.forceActivationState(DISABLE_DEACTIVATION);
    if (!b.state_.applied || !b.state_.applied->isKinematic)
      body.setInterpolationWorldTransform(body.getWorldTransform());  // no made-up velocity from a switch
  } else {
    // A body that was kinematic still has DISABLE_DEACTIVATION, which only the forced call
    // replaces; activate then restarts its sleep timer.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  // The flag keeps world gravity, set later or on adding the body, from overwriting the body's own
  // zero gravity.
  body.setFlags(b.useGravity_ ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.useGravity_ && !b.isKinematic_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  body.setDamping(DragToDamping(b.drag_, step_), DragToDamping(b.angularDrag_, step_));
  body.setLinearFactor(btVector3(b.freezePositionX_ ? 0 : 1, b.freezePositionY_ ? 0 : 1, b.freezePositionZ_ ? 0 : 1));
  body.setAngularFactor(btVector3(b.freezeRotationX_ ? 0 : 1, b.freezeRotationY_ ? 0 : 1, b.freezeRotationZ_ ? 0 : 1));
  // The factors act on forces and impulses, not on velocity the body already has, so that is
  // filtered here.
  if (!b.isKinematic_) {
    body.setLinearVelocity(ToBt(FilterLinear(b, ToGlm(body.getLinearVelocity()))));
    body.setAngularVelocity(ToBt(FilterAngular(b, ToGlm(body.getAngularVelocity()))));
  }
  b.state_.applied = want;
  UpdateMass(b);
  if (regroup) {
    const int group = b.isKinematic_ ? kKinematicGroup : kDynamicGroup;
    world_->addRigidBody(&body, group, MaskOf(group));
  }
  if (!b.state_.joined) return;
  BodySlot& slot = bodies_[b.state_.index];
  slot.kinematic = b.isKinematic_;
  slot.hasCenterOfMass = b.centerOfMass_ != Vec3(0.0f);
  slot.commanded = true;  // pending forces and moves are looked at again
  // The object stays put while Bullet's origin moves to the new centre, and the parts' poses are
  // relative to that centre, so the shape is rebuilt too.
  if (comMoved) {
    const Transform& t = b.GetTransform();
    PlaceBody(body, ToBt(t.Position() + ComOffset(b, t.Rotation()), t.Rotation()), true);
    slot.shapeDirty = true;
  }
}

void World::UpdateMass(Rigidbody& b) {
  btRigidBody& body = *b.state_.body;
  const btCollisionShape* shape = body.getCollisionShape();
  if (b.isKinematic_) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));  // (marks the body static: it is not)
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    // Bullet reads a mass of zero as static, so a dynamic body keeps a tiny one.
    const float mass = std::max(b.mass_, 1e-6f);
    // Stands in while there is no real shape to compute from: a mass of 2 gives 0.2 about each
    // axis.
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
    // An inner radius of 0.5 gives a threshold of 0.25 per step and a sphere of 0.4.
    body.setCcdSweptSphereRadius(inner * 0.8f);
  } else {
    body.setCcdMotionThreshold(0.0f);
    body.setCcdSweptSphereRadius(0.0f);
  }
}

void World::RebuildBodyShape(Rigidbody& b) {
  btRigidBody& body = *b.state_.body;
  // Let go of the old shapes before any of them is rebuilt.
  btCollisionShape* before = body.getCollisionShape();
  if (b.state_.compound)
    while (b.state_.compound->getNumChildShapes() > 0) b.state_.compound->removeChildShapeByIndex(0);
  for (Collider* c : b.state_.parts)
    if (!c->state_.shape || c->state_.built != CurrentDesc(*c)) RebuildShape(*c);

  const Vec3 com = b.centerOfMass_ * glm::abs(b.GetTransform().LossyScale());
  // Here the frames of shape and body coincide, so the shape is used directly, without a compound.
  const bool single = b.state_.parts.size() == 1 && &b.state_.parts[0]->Owner() == &b.Owner() &&
                      b.state_.parts[0]->state_.built.center == Vec3(0.0f) && com == Vec3(0.0f);
  btCollisionShape* shape = emptyShape_.get();
  b.state_.hasChildParts = false;
  bool partsOnObject = false;
  if (single) {
    shape = b.state_.parts[0]->state_.shape.get();
    b.state_.parts[0]->state_.part = 0;
    partsOnObject = true;
  } else if (!b.state_.parts.empty()) {
    if (!b.state_.compound)
      b.state_.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.state_.parts.size()));
    // The compound was emptied above, so child i is part i; ColliderOf and CheckChildParts rely on
    // that.
    for (size_t i = 0; i < b.state_.parts.size(); ++i) {
      Collider& c = *b.state_.parts[i];
      if (&c.Owner() != &b.Owner())
        b.state_.hasChildParts = true;
      else
        partsOnObject = true;
      b.state_.compound->addChildShape(PartPose(b, c), c.state_.shape.get());
      c.state_.part = static_cast<int>(i);
    }
    shape = b.state_.compound.get();
  }
  if (single) {
    body.setUserPointer(b.state_.parts[0]);
    body.setUserIndex(kColliderTag);
    // The listening bit and serial sit on the Bullet body, and SetListening writes them only if
    // the user pointer is already this collider.
    SetListening(*b.state_.parts[0], b.state_.parts[0]->state_.listening);
  } else {
    body.setUserPointer(&b);
    body.setUserIndex(kBodyTag);
  }
  // A refilled compound is the same object as before, so its pairs are kept.
  if (shape != before) {
    body.setCollisionShape(shape);
    if (body.getBroadphaseHandle())  // a new shape: the old pairs and their contacts go
      world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                              dispatcher_.get());
  }
  if (!b.state_.parts.empty()) {
    ApplyMaterial(body, b.state_.parts.front()->material_);
    b.state_.parts.front()->state_.builtMaterial = b.state_.parts.front()->material_;
  }
  UpdateMass(b);
  // Boxes of resting objects are not refreshed by the step, so a new size must be reported here.
  if (body.isInWorld()) world_->updateSingleAabb(&body);
  if (b.state_.joined) {
    BodySlot& slot = bodies_[b.state_.index];
    slot.shapeDirty = false;
    // Prepare compares the object's scale with this one to notice that the shape is out of date.
    slot.scale = glm::abs(b.GetTransform().LossyScale());
    slot.partsOnObject = partsOnObject;
    slot.childParts = b.state_.hasChildParts;
  }
}

btTransform World::PartPose(Rigidbody& b, Collider& c) {
  // In the body's frame: at its centre of mass, turned with the object, not scaled.
  Vec3 p(0.0f);
  Quat q = kIdentityRotation;
  if (&c.Owner() != &b.Owner()) RelativePose(c.GetTransform(), b.GetTransform(), p, q);
  // The unscaled relative pose is stored, because CheckChildParts compares it exactly with a fresh
  // RelativePose.
  c.state_.lastPosition = p;
  c.state_.lastRotation = q;
  const Vec3 bodyScale = glm::abs(b.GetTransform().LossyScale());
  // The built centre is not scaled again here: p (1, 0, 0) at body scale 2, with no turn, no
  // centre of mass and a built centre of (0, 0.5, 0), gives (2, 0.5, 0).
  const Vec3 local = (p - b.centerOfMass_) * bodyScale + q * c.state_.built.center;
  return ToBt(local, q);
}

}  // namespace engine
