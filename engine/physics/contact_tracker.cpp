#include "engine/physics/detail/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/detail/world_detail.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {

int ContactTracker::CodeOf(const Collider& c) {
  return static_cast<int>(c.state_.serial) | (c.state_.listening ? World::kListeningBit : 0);
}

Vec3 ContactTracker::VelocityOf(const Collider& c) const {
  const Rigidbody* body = c.AttachedRigidbody();
  if (!body || !body->InWorld()) return Vec3(0.0f);
  // A kinematic body's velocity is the one Bullet derived from its move in this step.
  if (body->isKinematic_) return ToGlm(body->state_.body->getLinearVelocity());
  return world_->VelocityBeforeStep(*body);
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
  // Runs of points, each run one pair, straight from the manifolds; then sorted by pair.
  runs_.clear();
  rawPoints_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    // An object with a single collider carries it, its serial and whether anyone listens to
    // it: then every point of the manifold belongs to one pair, known without looking further.
    const bool whole0 = o0->getUserIndex() == World::kColliderTag;
    const bool whole1 = o1->getUserIndex() == World::kColliderTag;
    // Nobody listens to either side: nothing to report, so nothing to look at. (A component
    // that comes later hears a contact that is going on then as beginning.)
    if (whole0 && whole1 && ((o0->getUserIndex3() | o1->getUserIndex3()) & World::kListeningBit) == 0) continue;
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
      const int code0 = whole0 ? o0->getUserIndex3() : CodeOf(*c0);
      const int code1 = whole1 ? o1->getUserIndex3() : CodeOf(*c1);
      const auto serial0 = static_cast<uint32_t>(code0 & ~World::kListeningBit);
      const auto serial1 = static_cast<uint32_t>(code1 & ~World::kListeningBit);
      const bool zeroFirst = serial0 < serial1;
      Collider* a = zeroFirst ? c0 : c1;
      Collider* b = zeroFirst ? c1 : c0;
      const uint64_t key = zeroFirst ? (static_cast<uint64_t>(serial0) << 32) | serial1
                                     : (static_cast<uint64_t>(serial1) << 32) | serial0;
      if (runs_.empty() || runs_.back().key != key || runs_.back().manifold != i) {
        const bool silent = ((code0 | code1) & World::kListeningBit) == 0;
        runs_.push_back(Run{key, a, b, static_cast<uint32_t>(rawPoints_.size()), 0, i, trigger, false, silent});
      }
      Run& run = runs_.back();
      run.firm = run.firm || firm;
      if (!trigger && !run.silent) {
        const Vec3 normalOnB = ToGlm(pt.m_normalWorldOnB);  // points from body 1 toward body 0
        ContactPoint p;
        p.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
        p.normal = zeroFirst ? normalOnB : -normalOnB;
        p.separation = pt.getDistance();
        p.thisCollider = a;
        p.otherCollider = b;
        rawPoints_.push_back(p);
        ++run.count;
      }
    }
  }
  std::sort(runs_.begin(), runs_.end(),
            [](const Run& x, const Run& y) { return x.key != y.key ? x.key < y.key : x.first < y.first; });

  current_.clear();
  currentPoints_.clear();
  for (size_t i = 0; i < runs_.size();) {
    // One pair: its runs (one per manifold) are together after the sort.
    size_t end = i;
    bool firm = false;
    for (; end < runs_.size() && runs_[end].key == runs_[i].key; ++end) firm = firm || runs_[end].firm;
    const Run& r = runs_[i];
    if (firm || WasTouching(r.key)) {
      Pair p{r.key, r.a, r.b, r.trigger, r.silent, static_cast<uint32_t>(currentPoints_.size()), 0};
      for (size_t k = i; k < end; ++k)
        currentPoints_.insert(currentPoints_.end(), rawPoints_.begin() + runs_[k].first,
                              rawPoints_.begin() + runs_[k].first + runs_[k].count);
      p.count = static_cast<uint32_t>(currentPoints_.size()) - p.first;
      current_.push_back(p);
    }
    i = end;
  }
}

bool ContactTracker::WasTouching(uint64_t key) const {
  const auto it =
      std::lower_bound(previous_.begin(), previous_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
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

  // Each report reads both colliders, their objects and bodies, the objects' component lists
  // and the bodies' records in the world, which lie all over memory, each found through the one
  // before: ask for the colliders of a report some reports ahead, for their objects and bodies
  // a little later, and for the lists and records a little later still.
  const size_t count = events_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 * kPrefetchAhead < count) {
      const Pair& ahead = *events_[i + 2 * kPrefetchAhead].pair;
      Prefetch(ahead.a, sizeof(Collider));
      Prefetch(ahead.b, sizeof(Collider));
    }
    if (i + kPrefetchAhead < count) {
      const Pair& ahead = *events_[i + kPrefetchAhead].pair;
      Prefetch(&ahead.a->Owner(), sizeof(SceneObject));
      Prefetch(&ahead.b->Owner(), sizeof(SceneObject));
      if (ahead.a->state_.body) Prefetch(ahead.a->state_.body, sizeof(Rigidbody));
      if (ahead.b->state_.body) Prefetch(ahead.b->state_.body, sizeof(Rigidbody));
    }
    if (i + kPrefetchAhead / 2 < count) {
      const Pair& ahead = *events_[i + kPrefetchAhead / 2].pair;
      for (const Collider* c : {ahead.a, ahead.b}) {
        const auto& components = c->Owner().Components();
        Prefetch(components.data(), components.size() * sizeof(components[0]));
        if (c->state_.body) world_->PrefetchVelocityBeforeStep(*c->state_.body);
      }
    }
    Report(app, events_[i]);
  }

  std::swap(previous_, current_);
  std::swap(previousPoints_, currentPoints_);
}

void ContactTracker::Report(Application& app, const Event& e) {
  const Pair& pair = *e.pair;
  if (pair.silent) return;  // nobody there to hear it
  Collider& a = *pair.a;
  Collider& b = *pair.b;
  if (!World::Reportable(a) || !World::Reportable(b)) return;
  // Once begun, a report reaches both sides, whatever the first side's handlers do.
  const Side sideA{&a, &b, false};
  const Side sideB{&b, &a, true};
  pending_ = Pending{&e, &pair, false, false};
  ToComponents(app, sideA);
  ToComponents(app, sideB);
}

const Collision& ContactTracker::CollisionFor(const Side& side) {
  // Made only when some component is there to hear it.
  const Pair& pair = *pending_.pair;
  Collision& c = side.flipped ? forB_ : forA_;
  bool& made = side.flipped ? pending_.madeB : pending_.madeA;
  if (made) return c;
  made = true;
  c.collider = side.other;
  c.rigidbody = side.other->AttachedRigidbody();
  c.relativeVelocity = VelocityOf(*side.self) - VelocityOf(*side.other);
  c.contacts.clear();
  if (pending_.event->phase == Phase::End) return c;
  const std::vector<ContactPoint>& points = pending_.event->fromPrevious ? previousPoints_ : currentPoints_;
  for (uint32_t k = 0; k < pair.count; ++k) {
    ContactPoint p = points[pair.first + k];
    if (side.flipped) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
    c.contacts.push_back(p);
  }
  return c;
}

void ContactTracker::ToComponents(Application& app, const Side& side) {
  SceneObject& own = side.self->Owner();
  ToObject(app, own, side);
  // The rigid body's object hears about the contacts of all its colliders.
  const Rigidbody* body = side.self->state_.body;
  if (body && &body->Owner() != &own) ToObject(app, body->Owner(), side);
}

void ContactTracker::ToObject(Application& app, SceneObject& object, const Side& side) {
  const Phase phase = pending_.event->phase;
  const bool trigger = pending_.pair->trigger;
  const Component* collider = side.self;
  const Component* body = side.self->state_.body;
  const auto& components = object.Components();
  const size_t n = components.size();  // components added by a handler hear from the next step on
  for (size_t k = 0; k < n && k < components.size(); ++k) {
    Component& c = *components[k];
    if (&c == collider || &c == body || !c.IsActiveAndEnabled()) continue;  // the physics components do not listen
    app.Guard(&c, [&] {
      Collider& other = *side.other;
      if (trigger) {
        switch (phase) {
          case Phase::Begin:
            c.OnTriggerEnter(other);
            break;
          case Phase::Stay:
            c.OnTriggerStay(other);
            break;
          case Phase::End:
            c.OnTriggerExit(other);
            break;
        }
      } else {
        const Collision& collision = CollisionFor(side);
        switch (phase) {
          case Phase::Begin:
            c.OnCollisionEnter(collision);
            break;
          case Phase::Stay:
            c.OnCollisionStay(collision);
            break;
          case Phase::End:
            c.OnCollisionExit(collision);
            break;
        }
      }
    });
  }
}

}  // namespace engine::physics_detail
