// Engine frame cost with N balls bouncing in a closed box, against stepping the same
// bodies in a bare Bullet world by the same steps, in the same run. Each iteration runs a few
// engine frames (1/60 s: four physics steps of 1/240 s each), then the bare Bullet world
// through the same steps, so that both advance in lockstep and each runs with its own data
// in the cache, as a game would. The "ratio" counter is engine time over bare Bullet time
// (targets: at most 1.03 without listeners, 1.05 with a listener on every ball).
//
// Both worlds hold the same bodies with the same settings (sizes, collision margins, masses,
// materials, sleeping thresholds, continuous collision detection, solver settings) and start
// from the same places and velocities, so they simulate the same motion, bit for bit: the
// "apart" counter shows how far apart the two worlds' bodies end up (0). There is no gravity: the balls fly
// about the box like a gas, so a step costs the same however long the run (under gravity they
// would pile up on the floor, and the cost of a step would grow through the run). Nearly all
// of the 1000 balls stay awake and bouncing through the run: the "awake" counters show it for
// each side.
//
// The engine sets Bullet's process-wide hooks that combine two materials; the bare world
// steps with Bullet's own (they give the same values here: bounciness 1, friction 0).
//
// With listening:1 every engine ball carries a component that hears its contacts, and the bare
// world does what a game on bare Bullet would do for the same: after each step it reads the
// dispatcher's manifolds, takes the touching points of each pair (midpoint, normal, separation)
// and hands them, seen from each side, to a listener of each ball through a virtual call.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/cpu_seconds.h"
#include "bench/ratio_reporter.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;
using bench_support::CpuSeconds;

constexpr float kRadius = 0.25f;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kStep = 1.0 / 240.0;

// Bullet's own material combination, as it is before any engine world replaces it.
const CalculateCombinedCallback kBulletFriction = gCalculateCombinedFrictionCallback;
const CalculateCombinedCallback kBulletRestitution = gCalculateCombinedRestitutionCallback;

struct Start {
  Vec3 position;
  Vec3 velocity;
};

struct Table {
  Vec3 half;  // inner half size of the box
  std::vector<Start> balls;
};

// Balls at random places in the box, moving at 5 to 20 units per second.
Table MakeTable(int n) {
  Table t;
  t.half = n <= 100 ? Vec3(5, 5, 5) : Vec3(10, 5, 10);
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> speed(5.0f, 20.0f);
  for (int i = 0; i < n; ++i) {
    const Vec3 p(unit(rng) * (t.half.x - 1), unit(rng) * (t.half.y - 1), unit(rng) * (t.half.z - 1));
    Vec3 d(unit(rng), unit(rng), unit(rng));
    if (glm::length(d) < 1e-3f) d = Vec3(1, 0, 0);
    t.balls.push_back({p, glm::normalize(d) * speed(rng)});
  }
  return t;
}

// The six walls of the box: centre and half size of each.
std::vector<std::pair<Vec3, Vec3>> Walls(const Table& t) {
  const float w = 0.25f;  // half thickness
  const Vec3 h = t.half;
  return {{{0, -h.y - w, 0}, {h.x + 2 * w, w, h.z + 2 * w}},
          {{0, h.y + w, 0}, {h.x + 2 * w, w, h.z + 2 * w}},
          {{-h.x - w, 0, 0}, {w, h.y, h.z + 2 * w}},
          {{h.x + w, 0, 0}, {w, h.y, h.z + 2 * w}},
          {{0, 0, -h.z - w}, {h.x, h.y, w}},
          {{0, 0, h.z + w}, {h.x, h.y, w}}};
}

// Elastic and frictionless, so that the balls keep flying at the same pace however long the run.
PhysicsMaterial Bouncy() {
  PhysicsMaterial m;
  m.friction = 0.0f;
  m.bounciness = 1.0f;
  return m;
}

// ---- the engine ----------------------------------------------------------------------------

// A gameplay component on each ball that hears its contacts, as a ball's own component would.
class ContactCounter : public Component {
 public:
  void OnCollisionEnter(const Collision& c) override { contacts += c.ContactCount(); }
  void OnCollisionStay(const Collision& c) override { contacts += c.ContactCount(); }
  int contacts = 0;
};

struct EngineTable {
  EngineTable(const Table& t, bool listening) : app(Options()) {
    PhysicsWorld::Of(app).SetGravity({0, 0, 0});
    Scene& scene = app.Scenes().CreateScene("Table");
    for (const auto& [centre, half] : Walls(t)) {
      SceneObject& wall = scene.CreateObject("Wall");
      wall.GetTransform().SetPosition(centre);
      auto& box = wall.AddComponent<BoxCollider>();
      box.SetSize(half * 2.0f);
      box.SetMaterial(Bouncy());
    }
    for (const Start& s : t.balls) {
      SceneObject& ball = scene.CreateObject("Ball");
      ball.GetTransform().SetPosition(s.position);
      auto& rb = ball.AddComponent<Rigidbody>();
      rb.SetAngularDrag(0.0f);
      rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
      rb.SetVelocity(s.velocity);
      auto& sphere = ball.AddComponent<SphereCollider>();
      sphere.SetRadius(kRadius);
      sphere.SetMaterial(Bouncy());
      if (listening) ball.AddComponent<ContactCounter>();
    }
  }
  static ApplicationOptions Options() {
    ApplicationOptions o;
    o.fixedStep = kStep;
    o.echoLog = false;
    return o;
  }
  Application app;
};

// ---- bare Bullet ---------------------------------------------------------------------------

// A bare world's counterpart of ContactCounter: one per ball, called with the pair's points as
// seen from the ball.
class BareListener {
 public:
  virtual ~BareListener() = default;
  virtual void OnContact(const btCollisionObject& other, const std::vector<ContactPoint>& points) {
    contacts += static_cast<int>(points.size());
  }
  int contacts = 0;
};

// Configured as the engine configures its world.
class BareWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

struct BareTable {
  BareTable(const Table& t, bool listening)
      : listening(listening),
        dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        sphere(kRadius) {
    world.setGravity(btVector3(0, 0, 0));
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    const PhysicsMaterial m = Bouncy();
    for (const auto& [centre, half] : Walls(t)) {
      boxes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
      // The engine's margin for a box (Bullet's own would be a tenth of its thinnest half size).
      boxes.back()->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, boxes.back().get());
      info.m_friction = m.friction;
      info.m_restitution = m.bounciness;
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
      world.addRigidBody(body.get(), btBroadphaseProxy::StaticFilter,
                         btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::SensorTrigger);
      bodies.push_back(std::move(body));
    }
    btVector3 inertia;
    sphere.calculateLocalInertia(1.0f, inertia);
    for (const Start& s : t.balls) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
      info.m_friction = m.friction;
      info.m_restitution = m.bounciness;
      info.m_linearSleepingThreshold = 0.05f;
      info.m_angularSleepingThreshold = 0.05f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(s.position.x, s.position.y, s.position.z)));
      body->setLinearVelocity(btVector3(s.velocity.x, s.velocity.y, s.velocity.z));
      body->setCcdMotionThreshold(kRadius * 0.5f);
      body->setCcdSweptSphereRadius(kRadius * 0.8f);
      if (listening) {
        listeners.push_back(std::make_unique<BareListener>());
        body->setUserPointer(listeners.back().get());
      }
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
  }
  ~BareTable() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  [[gnu::noinline]] void Step() {  // (not inlined: a profiler can tell this side apart)
    const CalculateCombinedCallback friction = gCalculateCombinedFrictionCallback;
    const CalculateCombinedCallback restitution = gCalculateCombinedRestitutionCallback;
    gCalculateCombinedFrictionCallback = kBulletFriction;
    gCalculateCombinedRestitutionCallback = kBulletRestitution;
    world.stepSimulation(static_cast<btScalar>(kStep), 0);
    gCalculateCombinedFrictionCallback = friction;
    gCalculateCombinedRestitutionCallback = restitution;
    if (listening) ReportContacts();
  }
  // The touching points of every pair, to the listeners of both sides.
  void ReportContacts() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int n = m->getNumContacts();
      if (n == 0) continue;
      auto* l0 = static_cast<BareListener*>(m->getBody0()->getUserPointer());
      auto* l1 = static_cast<BareListener*>(m->getBody1()->getUserPointer());
      if (!l0 && !l1) continue;
      points.clear();
      for (int k = 0; k < n; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() >= 0.005f && pt.getAppliedImpulse() <= 0.0f) continue;
        ContactPoint p;
        const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        p.point = Vec3(mid.x(), mid.y(), mid.z());
        p.normal = Vec3(pt.m_normalWorldOnB.x(), pt.m_normalWorldOnB.y(), pt.m_normalWorldOnB.z());
        p.separation = pt.getDistance();
        points.push_back(p);
      }
      if (points.empty()) continue;
      if (l0) l0->OnContact(*m->getBody1(), points);
      if (l1) {
        for (ContactPoint& p : points) p.normal = -p.normal;
        l1->OnContact(*m->getBody0(), points);
      }
    }
  }

  bool listening;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  BareWorld world;
  btSphereShape sphere;
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<BareListener>> listeners;
  std::vector<ContactPoint> points;
};

// ---- the benchmark -------------------------------------------------------------------------

// range(0): balls; range(1): 1 when every ball carries a component that hears its contacts.
void BM_BallsEngineVsBareBullet(benchmark::State& state) {
  const Table table = MakeTable(static_cast<int>(state.range(0)));
  EngineTable engine(table, state.range(1) != 0);
  BareTable bare(table, state.range(1) != 0);
  // Let both settle into the same state of motion before timing: the engine's first step
  // adds the bodies to its world.
  for (int i = 0; i < 30; ++i) {
    engine.app.Frame(kFrame);
    for (int s = 0; s < 4; ++s) bare.Step();
  }
  constexpr int kBatch = 8;  // frames per iteration
  double engineSeconds = 0.0, bareSeconds = 0.0;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    for (int f = 0; f < kBatch; ++f) engine.app.Frame(kFrame);
    const double t1 = CpuSeconds();
    for (int s = 0; s < 4 * kBatch; ++s) bare.Step();
    const double t2 = CpuSeconds();
    engineSeconds += t1 - t0;
    bareSeconds += t2 - t1;
    state.SetIterationTime((t1 - t0) / kBatch);
  }
  const double frames = static_cast<double>(state.iterations()) * kBatch;
  state.counters["engine_us"] = engineSeconds / frames * 1e6;
  state.counters["bullet_us"] = bareSeconds / frames * 1e6;
  state.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
  state.counters["awake"] = [&] {
    int awake = 0;
    for (auto& b : bare.bodies) awake += b->isActive() && !b->isStaticObject();
    return static_cast<double>(awake);
  }();
  // The farthest that a body of one world is from its counterpart in the other: 0 while the
  // two worlds move alike, bit for bit.
  state.counters["apart"] = [&] {
    const btCollisionObjectArray& a = PhysicsWorld::Of(engine.app).Bullet().getCollisionObjectArray();
    const btCollisionObjectArray& b = bare.world.getCollisionObjectArray();
    if (a.size() != b.size()) return -1.0;
    btScalar apart = 0.0f;
    for (int i = 0; i < a.size(); ++i)
      apart = std::max(apart, (a[i]->getWorldTransform().getOrigin() - b[i]->getWorldTransform().getOrigin()).length());
    return static_cast<double>(apart);
  }();
  state.counters["engine_awake"] = [&] {
    int awake = 0;
    for (Rigidbody* rb : engine.app.FindObjectsOfType<Rigidbody>()) awake += !rb->IsSleeping();
    return static_cast<double>(awake);
  }();
}
BENCHMARK(BM_BallsEngineVsBareBullet)
    ->ArgNames({"balls", "listening"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Five repetitions unless told otherwise; the "ratio" counter of each median row is printed last.
  bench_support::RatioReporter reporter({});
  return reporter.Run(argc, argv);
}
