#include "engine/physics/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {

Vec3 ContactTracker::VelocityOf(const Collider& c) const {
  const Rigidbody* body = c.AttachedRigidbody();
  if (!body || !body->InWorld()) return Vec3(0.0f);
  // A kinematic body's velocity is the one Bullet derived from its move in this step.
  if (body->isKinematic_) return ToGlm(body->body_->getLinearVelocity());
  return world_->bodies_[body->index_].velocityBeforeStep;
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
  touches_.clear();
  uint32_t order = 0;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Overlapping, or pushed apart by the solver in this step (a resting or speculative
      // contact may sit a hair above zero distance). A contact that is already on goes on
      // while the surfaces stay within a hair of each other, so that a resting ball's tiny
      // hops do not end and begin it again.
      const bool firm = pt.getDistance() < 0.0f || (!trigger && pt.getAppliedImpulse() > 0.0f);
      const bool near = !trigger && pt.getDistance() < kStayTolerance;
      if (!firm && !near) continue;
      Collider* c0 = world_->ColliderOf(o0, pt.m_index0);
      Collider* c1 = world_->ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool zeroFirst = c0->serial_ < c1->serial_;
      Touch t;
      t.a = zeroFirst ? c0 : c1;
      t.b = zeroFirst ? c1 : c0;
      t.key = (static_cast<uint64_t>(t.a->serial_) << 32) | t.b->serial_;
      t.order = order++;
      t.trigger = trigger;
      t.firm = firm;
      if (!trigger) {
        const Vec3 normalOnB = ToGlm(pt.m_normalWorldOnB);  // points from body 1 toward body 0
        t.point.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
        t.point.normal = zeroFirst ? normalOnB : -normalOnB;
        t.point.separation = pt.getDistance();
        t.point.thisCollider = t.a;
        t.point.otherCollider = t.b;
      }
      touches_.push_back(t);
    }
  }
  std::sort(touches_.begin(), touches_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

  current_.clear();
  currentPoints_.clear();
  for (size_t i = 0; i < touches_.size();) {
    // One pair: its points are together after the sort.
    size_t end = i;
    bool firm = false;
    for (; end < touches_.size() && touches_[end].key == touches_[i].key; ++end) firm = firm || touches_[end].firm;
    const Touch& t = touches_[i];
    if (firm || WasTouching(t.key)) {
      Pair p{t.key, t.a, t.b, t.trigger, static_cast<uint32_t>(currentPoints_.size()), 0};
      if (!t.trigger)
        for (size_t k = i; k < end; ++k) currentPoints_.push_back(touches_[k].point);
      p.count = static_cast<uint32_t>(currentPoints_.size()) - p.first;
      current_.push_back(p);
    }
    i = end;
  }
}

bool ContactTracker::WasTouching(uint64_t key) const {
  const auto it = std::lower_bound(previous_.begin(), previous_.end(), key,
                                   [](const Pair& p, uint64_t k) { return p.key < k; });
  return it != previous_.end() && it->key == key;
}

void ContactTracker::ClearTriggerManifolds(btCollisionDispatcher& dispatcher) {
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (m->getNumContacts() == 0 || (o0->hasContactResponse() && o1->hasContactResponse())) continue;
    // Only pairs that the coming step looks at again; a pair of resting objects keeps its points.
    if (o0->isActive() || o1->isActive()) m->clearManifold();
  }
}

bool ContactTracker::IsDeparted(uint64_t key) const {
  const auto a = static_cast<uint32_t>(key >> 32);
  const auto b = static_cast<uint32_t>(key & 0xffffffffu);
  return std::binary_search(departed_.begin(), departed_.end(), a) ||
         std::binary_search(departed_.begin(), departed_.end(), b);
}

void ContactTracker::Deliver(Application& app) {
  // Pairs of colliders that left since the last step end silently.
  std::sort(departed_.begin(), departed_.end());
  events_.clear();
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (i < previous_.size() && IsDeparted(previous_[i].key)) {
      ++i;
      continue;
    }
    if (j >= current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      events_.push_back({Phase::End, &previous_[i++], true});
    } else if (i >= previous_.size() || current_[j].key < previous_[i].key) {
      events_.push_back({Phase::Begin, &current_[j++], false});
    } else if (previous_[i].trigger != current_[j].trigger) {
      events_.push_back({Phase::End, &previous_[i++], true});
      events_.push_back({Phase::Begin, &current_[j++], false});
    } else {
      ++i;
      events_.push_back({Phase::Stay, &current_[j++], false});
    }
  }
  departed_.clear();  // from here on, departures concern the pairs of this step

  for (const Event& e : events_) Report(app, e);

  std::swap(previous_, current_);
  std::swap(previousPoints_, currentPoints_);
}

void ContactTracker::Report(Application& app, const Event& e) {
  const Pair& pair = *e.pair;
  Collider& a = *pair.a;
  Collider& b = *pair.b;
  if (!PhysicsWorld::Reportable(a) || !PhysicsWorld::Reportable(b)) return;
  // Once begun, a report reaches both sides, whatever the first side's handlers do.
  if (pair.trigger) {
    ToComponents(app, a, e.phase, true, b, nullptr);
    ToComponents(app, b, e.phase, true, a, nullptr);
    return;
  }
  const Vec3 relative = VelocityOf(a) - VelocityOf(b);
  const std::vector<ContactPoint>& points = e.fromPrevious ? previousPoints_ : currentPoints_;
  const bool withPoints = e.phase != Phase::End;

  forA_.collider = &b;
  forA_.rigidbody = b.AttachedRigidbody();
  forA_.relativeVelocity = relative;
  forA_.contacts.clear();
  if (withPoints) forA_.contacts.assign(points.begin() + pair.first, points.begin() + pair.first + pair.count);
  ToComponents(app, a, e.phase, false, b, &forA_);

  forB_.collider = &a;
  forB_.rigidbody = a.AttachedRigidbody();
  forB_.relativeVelocity = -relative;
  forB_.contacts.clear();
  if (withPoints) {
    for (uint32_t k = 0; k < pair.count; ++k) {
      ContactPoint p = points[pair.first + k];
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
      forB_.contacts.push_back(p);
    }
  }
  ToComponents(app, b, e.phase, false, a, &forB_);
}

void ContactTracker::ToComponents(Application& app, const Collider& self, Phase phase, bool trigger, Collider& other,
                                  const Collision* collision) {
  SceneObject& own = self.Owner();
  ToObject(app, own, phase, trigger, other, collision);
  // The rigid body's object hears about the contacts of all its colliders.
  const Rigidbody* body = self.AttachedRigidbody();
  if (body && &body->Owner() != &own) ToObject(app, body->Owner(), phase, trigger, other, collision);
}

void ContactTracker::ToObject(Application& app, SceneObject& object, Phase phase, bool trigger, Collider& other,
                              const Collision* collision) {
  const auto& components = object.Components();
  const size_t n = components.size();  // components added by a handler hear from the next step on
  for (size_t k = 0; k < n && k < components.size(); ++k) {
    Component& c = *components[k];
    if (!c.IsActiveAndEnabled()) continue;
    app.Guard(&c, [&] {
      if (trigger) {
        switch (phase) {
          case Phase::Begin: c.OnTriggerEnter(other); break;
          case Phase::Stay: c.OnTriggerStay(other); break;
          case Phase::End: c.OnTriggerExit(other); break;
        }
      } else {
        switch (phase) {
          case Phase::Begin: c.OnCollisionEnter(*collision); break;
          case Phase::Stay: c.OnCollisionStay(*collision); break;
          case Phase::End: c.OnCollisionExit(*collision); break;
        }
      }
    });
  }
}

}  // namespace engine::physics_detail
