#pragma once
// Turns the touching contacts of each physics step into begin / stay / end and enter / stay /
// exit reports, and delivers them to the components of both objects. Internal to
// engine/physics.

#include <cstdint>
#include <vector>

#include "engine/physics/collision.h"

class btCollisionDispatcher;

namespace engine {

class Application;
class Component;
class SceneObject;

namespace physics_detail {

class World;

class ContactTracker {
 public:
  explicit ContactTracker(World& world) : world_(&world) {}

  // Trigger pairs keep no contact points from one step to the next: Bullet would carry stale
  // points along while a body slides through a trigger. Called before each step.
  void ClearTriggerManifolds(btCollisionDispatcher& dispatcher);
  // Reads the pairs touching after this step from the dispatcher's manifolds.
  void Collect(btCollisionDispatcher& dispatcher);
  // Compares them with the pairs of the step before and delivers the reports.
  void Deliver(Application& app);
  // A collider left the world: its pairs end without a report.
  void Departed(uint32_t serial) { departed_.push_back(serial); }

  size_t TouchingPairs() const { return current_.size(); }

 private:
  enum class Phase { Begin, Stay, End };
  // Points of one pair from one manifold.
  struct Run {
    uint64_t key;
    Collider* a;
    Collider* b;
    uint32_t first;  // in rawPoints_
    uint32_t count;
    int manifold;
    bool trigger;
    bool firm;    // some point overlaps or was pushed apart, rather than only near
    bool silent;  // no component of either side's objects listens
  };
  struct Pair {
    uint64_t key;  // serial of a (the collider that joined first), then serial of b
    Collider* a;
    Collider* b;
    bool trigger;
    bool silent;
    uint32_t first;  // contact points, as seen from a, in the pair list's point buffer
    uint32_t count;
  };
  struct Event {
    Phase phase;
    const Pair* pair;
    bool fromPrevious;
  };
  // One side of a report: its collider, the other one, and whether points are seen from b.
  struct Side {
    Collider* self;
    Collider* other;
    bool flipped;
  };
  struct Pending {
    const Event* event;
    const Pair* pair;
    bool madeA, madeB;
  };

  void Report(Application& app, const Event& event);
  void ToComponents(Application& app, const Side& side);
  void ToObject(Application& app, SceneObject& object, const Side& side);
  const Collision& CollisionFor(const Side& side);
  bool IsDeparted(uint64_t key) const;
  bool WasTouching(uint64_t key) const;
  Vec3 VelocityOf(const Collider& collider) const;  // as it was before the step
  // A collider's serial and listening bit, as its Bullet object carries them when it is alone on it.
  static int CodeOf(const Collider& collider);
  // How far apart two surfaces may drift while a contact between them goes on.
  static constexpr float kStayTolerance = 0.005f;

  World* world_;
  std::vector<Run> runs_;
  std::vector<ContactPoint> rawPoints_;
  std::vector<Pair> current_, previous_;
  std::vector<ContactPoint> currentPoints_, previousPoints_;
  std::vector<uint32_t> departed_;
  std::vector<Event> events_;
  Collision forA_, forB_;
  Pending pending_{};
};

}  // namespace physics_detail
}  // namespace engine
