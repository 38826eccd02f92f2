// Flippers on kinematic bodies in the real physics world: the swing and the return, taps on
// the screen choosing the nearest flipper, the impact's push, and how soon a tap turns the
// flipper.

#include "gameplay/flippers/flipper.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "gameplay/flippers/flipper_click_detection.h"
#include "gameplay/flippers/pinball_impact.h"
#include "tests/gameplay/gameplay_scene.h"

using namespace gameplay_test;

namespace {

// The signed angle in degrees of `rotation` away from `idle` about idle's own up axis.
float SwingAngle(const Quat& idle, const Quat& rotation) {
  Quat rel = glm::inverse(idle) * rotation;
  if (rel.w < 0) rel = -rel;
  return 2.0f * std::atan2(rel.y, rel.w) * kRadToDeg;
}

class FlipperTest : public GameplayScene {
 protected:
  // A flipper tagged "Flipper" on a kinematic body; its bat (a box reaching out along +x from
  // the pivot) carries the PinballImpact, on the flipper's own object or on a child.
  Flipper& MakeFlipper(std::string name, const Vec3& position, const Quat& idle = kIdentityRotation,
                       float angle = 45.0f, bool impactOnChild = true) {
    SceneObject& o = Make(std::move(name), [&](SceneObject& f) {
      f.SetTag(Flipper::kTag);
      f.GetTransform().SetPositionAndRotation(position, idle);
      auto& body = f.AddComponent<Rigidbody>();
      body.SetKinematic(true);
      body.SetUseGravity(false);
      SceneObject& bat = impactOnChild ? scene.CreateObject("Bat", &f.GetTransform()) : f;
      auto& box = bat.AddComponent<BoxCollider>();
      box.SetSize({2.0f, 0.4f, 0.4f});
      box.SetCenter({1.0f, 0.0f, 0.0f});
      bat.AddComponent<PinballImpact>().isActive = true;  // switched off before the first frame
      f.AddComponent<Flipper>().flipAngleAroundY = angle;
    });
    return *o.GetComponent<Flipper>();
  }

  static PinballImpact& ImpactOf(Flipper& f) { return *f.Owner().GetComponentInChildren<PinballImpact>(true); }
  static Rigidbody& BodyOf(Flipper& f) { return *f.Owner().GetComponent<Rigidbody>(); }
  float AngleOf(Flipper& f) { return SwingAngle(f.IdleRotation(), BodyOf(f).Rotation()); }

  // Records "S" and "E" for the starts and ends of the flipper's swings.
  struct SwingLog {
    std::string text;
    Subscription started, ended;
    SwingLog(Flipper& f) {
      started = f.OnStartedFlipping.Add([this] { text += 'S'; });
      ended = f.OnEndedFlipping.Add([this] { text += 'E'; });
    }
    ~SwingLog() {
      started.Dispose();
      ended.Dispose();
    }
  };

  float TurnPerStep(const Flipper& f) const { return f.rotationSpeed * static_cast<float>(Step()); }
};

struct SwingCase {
  float angle;
  Vec3 idleEuler;
  bool impactOnChild;
};

TEST_F(FlipperTest, ASwingGoesOutAtTheRotationSpeedAndComesBackExactlyToRest) {
  const SwingCase cases[] = {
      {45, {0, 0, 0}, true}, {-45, {30, 0, 0}, false}, {30, {0, 90, -20}, true}, {-10, {0, 0, 90}, true}};
  for (const SwingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " idle " << c.idleEuler.x << "," << c.idleEuler.y << ","
                                    << c.idleEuler.z);
    Flipper& flipper = MakeFlipper("Flipper", {0, 0, 0}, Euler(c.idleEuler), c.angle, c.impactOnChild);
    PinballImpact& impact = ImpactOf(flipper);
    SwingLog log(flipper);
    Steps(2);
    EXPECT_FALSE(impact.IsActive) << "switched off before the first frame";
    ASSERT_TRUE(flipper.IsAtRest());

    flipper.Flip();
    EXPECT_EQ(log.text, "S");
    EXPECT_TRUE(impact.IsActive);

    // Out: each step turns by the rotation speed, toward the sign of the angle.
    const float turn = TurnPerStep(flipper);
    float reached = 0;  // the angle at the step that found the end
    Subscription end = flipper.OnEndedFlipping.Add([&] { reached = std::fabs(AngleOf(flipper)); });
    float previous = 0;
    int steps = 0;
    while (log.text == "S" && steps < 200) {
      Steps(1);
      ++steps;
      const float now = AngleOf(flipper);
      EXPECT_NEAR(std::fabs(now - previous), turn, 1e-2f) << "step " << steps;
      EXPECT_GE(now * c.angle, 0.0f) << "swings toward the sign of the angle";
      previous = now;
    }
    end.Dispose();
    ASSERT_EQ(log.text, "SE");
    EXPECT_FALSE(impact.IsActive);
    EXPECT_GE(reached, std::fabs(c.angle) - 1e-2f);
    EXPECT_LE(reached, std::fabs(c.angle) + turn + 1e-2f) << "passes the end by at most one step";
    const int out = static_cast<int>(std::ceil(reached / turn - 1e-3f));  // steps that turned it out
    EXPECT_EQ(steps, out + 1) << "the end is found in the step after the last turn out";

    // Back: the same rate (the step that found the end took the first turn back), landing
    // exactly on rest, never past it.
    steps = 0;
    while (!flipper.IsAtRest() && steps < 200) {
      const float before = AngleOf(flipper);
      Steps(1);
      ++steps;
      const float now = AngleOf(flipper);
      EXPECT_GE(now * c.angle, -1e-3f) << "does not turn past rest";
      EXPECT_NEAR(std::fabs(before) - std::fabs(now), std::min(turn, std::fabs(before)), 1e-2f);
    }
    EXPECT_TRUE(flipper.IsAtRest());
    EXPECT_EQ(steps, out - 1);
    EXPECT_GT(glm::dot(BodyOf(flipper).Rotation(), flipper.IdleRotation()), 0.999999f);
    Steps(20);
    EXPECT_TRUE(flipper.IsAtRest()) << "stays at rest";
    EXPECT_EQ(log.text, "SE");
    flipper.Owner().Destroy();
    Steps(1);
  }
}

TEST_F(FlipperTest, AFlipIsAcceptedOnlyAtRestAndStartsAndEndsAlternate) {
  Flipper& flipper = MakeFlipper("Flipper", {0, 0, 0});
  SwingLog log(flipper);
  Steps(2);
  flipper.Flip();
  Steps(5);
  flipper.Flip();  // swinging: ignored
  EXPECT_EQ(log.text, "S");
  while (log.text == "S") Steps(1);
  Steps(2);
  ASSERT_FALSE(flipper.IsAtRest());
  flipper.Flip();  // returning: ignored, and not kept for later
  Steps(100);
  EXPECT_EQ(log.text, "SE");
  ASSERT_TRUE(flipper.IsAtRest());
  flipper.Flip();
  Steps(100);
  EXPECT_EQ(log.text, "SESE");
}

TEST_F(FlipperTest, TheSwingHitsABallInItsWay) {
  Flipper& flipper = MakeFlipper("Flipper", {0, 0, 0});
  // A 45 degree turn about +y takes the bat's tip from +x toward -z.
  Pinball& ball = Ball("Ball", Vec3(1.6f, 0, -0.2f - kRadius - 0.05f));
  ball.ActivateBall();
  Steps(2);
  EXPECT_EQ(ball.Velocity(), Vec3(0.0f));
  flipper.Flip();
  Steps(40);
  EXPECT_LT(ball.Velocity().z, -1.0f);
  EXPECT_GE(glm::length(ball.Velocity()), ImpactOf(flipper).impulseSpeedAddition) << "the impact pushed it";
}

// ---- the impact

// Records the velocity of the ball it touches on every contact report, placed before and
// after the PinballImpact on the impact's object.
class VelocityProbe : public Component {
 public:
  struct Report {
    Vec3 velocity;
    Vec3 normal;
  };
  std::vector<Report> reports;
  void OnCollisionEnter(const Collision& c) override { Note(c); }
  void OnCollisionStay(const Collision& c) override { Note(c); }

 private:
  void Note(const Collision& c) {
    if (auto* ball = c.OtherObject().GetComponent<Pinball>())
      reports.push_back({ball->Velocity(), c.ContactCount() ? c.GetContact(0).normal : Vec3(0.0f)});
  }
};

struct ImpactCase {
  bool active;
  bool carried;
  Vec3 tiltEuler;
};

TEST_F(FlipperTest, AnActiveImpactPushesATouchingBallAwayOnEveryStepOfContact) {
  const ImpactCase cases[] = {
      {true, false, {0, 0, 0}},  {true, false, {0, 0, 30}}, {true, false, {-40, 20, 0}},
      {false, false, {0, 0, 0}}, {true, true, {0, 0, 0}},
  };
  for (const ImpactCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << " carried " << c.carried);
    const Quat tilt = Euler(c.tiltEuler);
    const Vec3 up = tilt * Vec3(0, 1, 0);
    VelocityProbe* before = nullptr;
    VelocityProbe* after = nullptr;
    PinballImpact* impact = nullptr;
    SceneObject& pad = Make("Pad", [&](SceneObject& o) {
      o.GetTransform().SetRotation(tilt);
      o.AddComponent<BoxCollider>().SetSize({4, 1, 4});
      before = &o.AddComponent<VelocityProbe>();
      impact = &o.AddComponent<PinballImpact>();
      impact->isActive = c.active;
      after = &o.AddComponent<VelocityProbe>();
    });
    // Held against the pad by a strong gravity into it.
    world.SetGravity(-up * 4800.0f);
    Pinball& ball = Ball("Ball", BallOptions{.position = up * (0.5f + kRadius - 0.002f), .gravity = true});
    ball.IsCarried = c.carried;
    ball.ActivateBall();
    EXPECT_EQ(impact->IsActive, c.active);

    Steps(30);

    ASSERT_EQ(before->reports.size(), after->reports.size());
    EXPECT_GE(before->reports.size(), 25u) << "the ball stays in contact";
    const float push = c.active && !c.carried ? impact->impulseSpeedAddition : 0.0f;
    for (size_t i = 0; i < before->reports.size(); ++i) {
      SCOPED_TRACE(i);
      const Vec3 gained = after->reports[i].velocity - before->reports[i].velocity;
      EXPECT_NEAR(glm::length(gained), push, 1e-3f);
      if (push > 0) {
        // The normal points from the ball toward the pad: the push goes the other way.
        EXPECT_LT(AngleBetweenDirections(gained, -before->reports[i].normal), 0.5f);
        EXPECT_LT(AngleBetweenDirections(gained, up), 1.0f);
      }
    }
    pad.Destroy();
    ball.Owner().Destroy();
    Steps(1);
  }
}

// ---- taps

// The flippers' screen: 512 x 512 pixels seen by an orthographic camera looking along +z with
// half a view of 4 units, so that world (x, y) shows at ((x / 4 + 1) * 256, (y / 4 + 1) * 256).
class TapTest : public FlipperTest {
 protected:
  Input& input = Input::Of(app);
  Camera* camera = nullptr;

  void SetUp() override {
    input.SetScreenSize(512, 512);
    SceneObject& cam = Make("Camera", [&](SceneObject& o) {
      o.SetTag(std::string(Camera::kMainCameraTag));
      o.GetTransform().SetPosition({0, 0, -10});
      camera = &o.AddComponent<Camera>();
      camera->orthographic = true;
      camera->orthographicSize = 4;
    });
    (void)cam;
  }

  FlipperClickDetection& Detection(bool flipAll = false) {
    SceneObject& o = Make("Taps", [&](SceneObject& d) { d.AddComponent<FlipperClickDetection>().flipAll = flipAll; });
    return *o.GetComponent<FlipperClickDetection>();
  }

  Vec2 OnScreen(Flipper& f) const {
    const Vec3 p = camera->WorldToScreenPoint(f.GetTransform().Position());
    return {p.x, p.y};
  }

  // A tap (or several at once) in the next frame.
  void Tap(std::initializer_list<Vec2> positions) {
    ScriptInput script;
    for (const Vec2& p : positions) script.Tap(app.GetTime().time, p.x, p.y);
    input.AddSource(std::make_unique<ScriptInput>(std::move(script)));
  }

  void Settle() { Steps(120); }
};

struct NearestCase {
  const char* what;
  Vec2 tap;  // pixels
  bool flipAll;
  const char* swung;  // "A", "B", "AB" or ""
};

TEST_F(TapTest, ATapSwingsTheNearestFlipperWithinTheClickRadius) {
  Flipper& a = MakeFlipper("A", {-1, 0, 0});
  Flipper& b = MakeFlipper("B", {1, 0, 0});
  FlipperClickDetection& taps = Detection();
  SwingLog logA(a), logB(b);
  Steps(2);
  const Vec2 pa = OnScreen(a);
  const Vec2 pb = OnScreen(b);
  ASSERT_FLOAT_EQ(pa.x, 192);
  ASSERT_FLOAT_EQ(pb.x, 320);
  const float radius = taps.FlipperClickRadiusToScreenHeightRatio * static_cast<float>(input.ScreenHeight());
  ASSERT_FLOAT_EQ(radius, 0.2f * 512);

  const NearestCase cases[] = {
      {"on A", pa + Vec2(10, 5), false, "A"},
      {"near B", pb + Vec2(-20, 0), false, "B"},
      {"between, nearer A", {250, 256}, false, "A"},
      {"between, nearer B", {262, 250}, false, "B"},
      {"just inside A's radius", pa + Vec2(-(radius - 0.4f), 0), false, "A"},
      {"just outside A's radius", pa + Vec2(-(radius + 0.6f), 0), false, ""},
      {"far from both", {256, 500}, false, ""},
      {"far from both, flip all", {256, 500}, true, "AB"},
      {"on A, flip all", pa, true, "AB"},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.what);
    logA.text.clear();
    logB.text.clear();
    taps.flipAll = c.flipAll;
    Tap({c.tap});
    Steps(2);
    std::string swung = (logA.text.empty() ? "" : "A") + std::string(logB.text.empty() ? "" : "B");
    EXPECT_EQ(swung, c.swung);
    Flipper* nearest = taps.GetNearestFlipperToScreenPosition(Vec3(c.tap, 0));
    if (!c.flipAll) {
      EXPECT_EQ(nearest == nullptr, swung.empty());
    }
    Settle();
  }
}

TEST_F(TapTest, AFlipperExactlyAtTheClickRadiusIsNotChosen) {
  input.SetScreenSize(500, 500);  // a radius of exactly 100 pixels
  Flipper& flipper = MakeFlipper("Flipper", {-1, 0, 0});
  FlipperClickDetection& taps = Detection();
  SwingLog log(flipper);
  Steps(2);
  const Vec2 at = OnScreen(flipper);
  const float radius = taps.FlipperClickRadiusToScreenHeightRatio * static_cast<float>(input.ScreenHeight());
  const Vec2 edge = at - Vec2(radius, 0);
  ASSERT_EQ(taps.ScreenDistanceToWorldPosition(Vec3(edge, 0), flipper.GetTransform().Position()), radius);
  EXPECT_EQ(taps.GetNearestFlipperToScreenPosition(Vec3(edge, 0)), nullptr);
  Tap({edge});
  Steps(2);
  EXPECT_EQ(log.text, "");
  Tap({edge + Vec2(0.25f, 0)});
  Steps(2);
  EXPECT_EQ(log.text, "S");
}

TEST_F(TapTest, TwoTapsInOneFrameSwingTwoFlippersAndATapNearABusyFlipperDoesNothing) {
  Flipper& a = MakeFlipper("A", {-1, 0, 0});
  Flipper& b = MakeFlipper("B", {1, 0, 0});
  Detection();
  SwingLog logA(a), logB(b);
  Steps(2);
  Tap({OnScreen(a), OnScreen(b)});
  Steps(1);
  EXPECT_EQ(logA.text, "S");
  EXPECT_EQ(logB.text, "S");
  Steps(3);
  Tap({OnScreen(a)});  // A is still swinging
  Steps(1);
  EXPECT_EQ(logA.text, "S");
  while (logA.text == "S") Steps(1);
  Steps(2);
  Tap({OnScreen(a)});  // A is returning
  Steps(1);
  Settle();
  EXPECT_EQ(logA.text, "SE");
  EXPECT_EQ(logB.text, "SE");
}

class TieTest : public TapTest, public testing::WithParamInterface<bool> {};

TEST_P(TieTest, OfTwoFlippersAtTheSameDistanceTheFirstFoundSwings) {
  const bool leftFirst = GetParam();
  Flipper& first = MakeFlipper(leftFirst ? "Left" : "Right", {leftFirst ? -1.0f : 1.0f, 0, 0});
  Flipper& second = MakeFlipper(leftFirst ? "Right" : "Left", {leftFirst ? 1.0f : -1.0f, 0, 0});
  FlipperClickDetection& taps = Detection();
  ASSERT_EQ(taps.Flippers().size(), 2u);
  EXPECT_EQ(taps.Flippers()[0].Get(), &first);
  SwingLog logFirst(first), logSecond(second);
  Steps(2);
  const Vec2 tap(256, 296);
  ASSERT_EQ(taps.ScreenDistanceToWorldPosition(Vec3(tap, 0), first.GetTransform().Position()),
            taps.ScreenDistanceToWorldPosition(Vec3(tap, 0), second.GetTransform().Position()));
  Tap({tap});
  Steps(2);
  EXPECT_EQ(logFirst.text, "S");
  EXPECT_EQ(logSecond.text, "");
}

INSTANTIATE_TEST_SUITE_P(Orders, TieTest, testing::Bool());

// Notes the physics step that first turned the flipper away from rest.
class RotationProbe : public Component {
 public:
  Flipper* flipper = nullptr;
  int movedInStep = -1;
  void FixedUpdate() override {
    if (movedInStep < 0 && !flipper->IsAtRest()) movedInStep = PhysicsWorld::Of(App()).StepCount();
  }
};

struct LatencyCase {
  double frame;
  bool detectionFirst;  // the tap handler's object comes before the flipper's in the scene
  int steps;            // from the start of the tap's frame to the step that turns the flipper
};

TEST_F(TapTest, ATapTurnsItsFlipperWithinOneFixedStep) {
  const LatencyCase cases[] = {
      {1.0 / 240.0, true, 1},  {1.0 / 60.0, true, 1},  {1.0 / 30.0, true, 1},
      {1.0 / 240.0, false, 2}, {1.0 / 60.0, false, 2}, {1.0 / 30.0, false, 2},
  };
  for (const LatencyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame
                                    << (c.detectionFirst ? ", handler first" : ", flipper first"));
    SceneObject& taps = scene.CreateObject("Taps");
    taps.SetActive(false);
    Flipper& flipper = MakeFlipper("Flipper", {0, 0, 0});
    SceneObject& handler = c.detectionFirst ? taps : scene.CreateObject("LateTaps");
    handler.SetActive(false);
    handler.AddComponent<FlipperClickDetection>();
    handler.SetActive(true);  // finds the flipper
    RotationProbe* probe = nullptr;
    Make("Probe", [&](SceneObject& o) { probe = &o.AddComponent<RotationProbe>(); });
    probe->flipper = &flipper;
    Steps(3);

    Tap({OnScreen(flipper)});
    int stepsBeforeTapFrame = -1;
    for (int i = 0; i < 20 && probe->movedInStep < 0; ++i) {
      const int before = world.StepCount();
      const bool wasAtRest = flipper.IsAtRest() && !flipper.IsSwinging();
      app.Frame(c.frame);
      if (wasAtRest && flipper.IsSwinging() && stepsBeforeTapFrame < 0) stepsBeforeTapFrame = before;
    }
    ASSERT_GE(stepsBeforeTapFrame, 0) << "the tap swung the flipper";
    ASSERT_GE(probe->movedInStep, 0);
    EXPECT_EQ(probe->movedInStep - stepsBeforeTapFrame, c.steps);
    std::cout << "[ figure ] frames of " << c.frame * 1000 << " ms, " << (c.detectionFirst ? "handler" : "flipper")
              << " first: the flipper turns in physics step " << probe->movedInStep - stepsBeforeTapFrame
              << " counted from the start of the tap's frame\n";
    for (SceneObject* o : {&taps, &handler, &flipper.Owner(), &probe->Owner()}) o->Destroy();
    Steps(1);
  }
}

}  // namespace
