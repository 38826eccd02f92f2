// Cutting through the real physics world: slash areas armed by a flipper's swing, the two
// halves a cut ball leaves behind, their motion and their end, and the lost-ball announcement.

#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/data/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "gameplay/cutting/half_ball.h"
#include "gameplay/cutting/slash_area.h"
#include "gameplay/flippers/flipper.h"
#include "gameplay/flippers/pinball_impact.h"
#include "tests/gameplay/gameplay_scene.h"

using namespace gameplay_test;
using testing_support::kFrame;

namespace {

// Seen from the origin the camera lies straight along -z, so a half made there from a resting ball
// must fly at exactly (0, 0, -10).
inline constexpr Vec3 kCamera{0, 0, -22};
// Along the half's own up axis, which the cut turns to one side or the other of the cut plane. The
// spin test derives its expected velocities from this offset.
inline constexpr Vec3 kHalfCenterOfMass{0, 0.1f, 0};

// Tests make a ball with CuttableBall, cut it through an Area or by calling CutBall directly, and
// read the result with Halves. Those that cut more than once in a scene destroy the old halves
// first, or the count of two would be off.
class CuttingTest : public GameplayScene {
 protected:
  void SetUp() override {
    Make("Main Camera", [](SceneObject& c) {
      c.SetTag(std::string(Camera::kMainCameraTag));
      c.GetTransform().SetPosition(kCamera);
      c.AddComponent<Camera>();
    });
  }

  // A half-ball template made in code: a body without gravity or drag, its centre of mass
  // off the flat side, and a HalfBall. It is kept under an inactive holder, so that it does
  // not go live itself while its copies do.
  TemplateRef HalfTemplate(HalfBallMode mode = HalfBallMode::Dead, float idleDuration = 3.0f) {
    // One holder serves all the templates of a test. Because it is inactive, Halves does not count
    // the templates under it.
    if (!templates) {
      templates = &scene.CreateObject("Templates");
      templates->SetActive(false);
    }
    SceneObject& o = scene.CreateObject("HalfBall", &templates->GetTransform());
    auto& body = o.AddComponent<Rigidbody>();
    // With gravity and both drags off, a half keeps the velocity the cut gave it, so tests can
    // compare it exactly, even many steps later.
    body.SetUseGravity(false);
    body.SetDrag(0.0f);
    body.SetAngularDrag(0.0f);
    body.SetCenterOfMass(kHalfCenterOfMass);
    auto& half = o.AddComponent<HalfBall>();
    half.mode = mode;
    half.idleDuration = idleDuration;
    return TemplateRef("templates/HalfBall.json", o);
  }

  // An empty TemplateRef makes a ball that an active area leaves whole.
  Pinball& CuttableBall(const Vec3& position, const TemplateRef& half, const Vec3& velocity = Vec3(0)) {
    Pinball& ball =
        Ball("Ball", BallOptions{.position = position, .settings = [&](Pinball& b) { b.halfBallTemplate = half; }});
    ball.ActivateBall();
    ball.SetVelocity(velocity);
    return ball;
  }

  // The box is 1 wide in x, so centred at x = 0 its faces are at -0.5 and 0.5. When `blade` is
  // given, a child object is made for the area to show and hide, and its pointer is handed back;
  // the scene owns that object.
  SlashArea& Area(const Vec3& at, bool active, Flipper* flipper = nullptr, SceneObject** blade = nullptr) {
    SceneObject& o = Box("SlashArea", at, {1, 2, 2}, true, [&](SceneObject& a) {
      auto& area = a.AddComponent<SlashArea>();
      area.IsActive = active;
      area.flipper = flipper;
      if (blade) {
        *blade = &scene.CreateObject("Blade", &a.GetTransform());
        area.blade = *blade;
      }
    });
    return *o.GetComponent<SlashArea>();
  }

  // Null until HalfTemplate is first called; the scene owns the object.
  SceneObject* templates = nullptr;

  // The live halves, in the order they were made.
  std::vector<HalfBall*> Halves() const {
    // Objects already asked to be destroyed are skipped, so the count is right even before the
    // frame that removes them. The order matters to callers: the first half points along the cut
    // normal, the second against it.
    std::vector<HalfBall*> out;
    for (const auto& o : scene.Objects())
      if (o->ActiveInHierarchy() && !o->IsDestroyRequested())
        if (auto* h = o->GetComponent<HalfBall>()) out.push_back(h);
    return out;
  }
};

struct AreaCase {
  const char* name;
  bool active;
  bool withTemplate;
  int areas;  // overlapping areas the ball enters in the same step
  bool cut;
};

TEST_F(CuttingTest, ABallEnteringAnActiveAreaIsReplacedByTwoHalvesInTheSameFrame) {
  const AreaCase cases[] = {{"active", true, true, 1, true},
                            {"inactive", false, true, 1, false},
                            {"no half-ball template", true, false, 1, false},
                            {"two areas at once", true, true, 2, true}};
  // The areas and uncut balls of earlier cases stay in the scene, so the rows have to be far
  // enough apart not to touch.
  float lane = 0;
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    lane += 10;  // each case on a row of its own
    EventRecorder<OnBallDestroyed> destroyed(app);
    // With two, both lie in exactly the same place and the ball enters them in one step. It must
    // still leave two halves and a single announcement.
    for (int i = 0; i < c.areas; ++i) Area({0, lane, 0}, c.active);
    const TemplateRef half = c.withTemplate ? HalfTemplate() : TemplateRef();
    Pinball& ball = CuttableBall({-3, lane, 0}, half, {10, 0, 0});
    // Turns false once the object is removed. From then on `ball` dangles, which is why the loop
    // tests `object` before it reads the position.
    Ref<SceneObject> object(&ball.Owner());

    // At speed 10 the five units from -3 to 2 take half a second, about 120 steps of 1/240 second;
    // the limit of 240 only ends a run in which the ball gets stuck.
    for (int i = 0; i < 240 && object && ball.Position().x < 2.0f; ++i) {
      Steps(1);
      // The halves appear in the frame that removes the ball.
      EXPECT_EQ(Halves().empty(), static_cast<bool>(object));
    }
    // An uncut ball passes the area with its velocity untouched.
    if (!c.cut) {
      ASSERT_TRUE(object);
      EXPECT_GT(ball.Position().x, 2.0f);
      ExpectVec(ball.Velocity(), {10, 0, 0}, 1e-3f);
      EXPECT_EQ(destroyed.Count(), 0u);
      continue;
    }
    EXPECT_FALSE(object);
    const std::vector<HalfBall*> halves = Halves();
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(destroyed.Count(), 1u);
    // Cut where it entered the area (its near face at x = -0.5), within a step's travel.
    for (HalfBall* h : halves) {
      // The ball first touches the face when its centre is one radius before it. A step moves it
      // 10 / 240, about 0.04, so 0.1 leaves room for the step in which the contact is noticed.
      EXPECT_NEAR(h->GetTransform().Position().x, -0.5f - kRadius, 0.1f);
      EXPECT_NEAR(h->GetTransform().Position().y, lane, 1e-4f);
      h->Owner().Destroy();
    }
    app.Frame(kFrame);
  }
  // This covers the ball without a template too: not being cut is no error.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

struct NormalCase {
  Vec3 normal;
};

TEST_F(CuttingTest, TheHalvesPointTheirUpAxesBothWaysAlongTheCutPlaneNormal) {
  // World up and down are included: the upper half then keeps the template's own rotation and
  // the lower half is the same turned over about world x.
  const Vec3 normals[] = {{1, 0, 0}, {0.6f, 0.8f, 0}, {0, 0, -1}, {0.3f, -0.4f, 0.866f}, {0, 1, 0}, {0, -1, 0}};
  const TemplateRef half = HalfTemplate();
  for (const Vec3& n : normals) {
    SCOPED_TRACE(testing::Message() << n.x << "," << n.y << "," << n.z);
    // The halves of the previous normal have to go before the next cut is counted.
    for (HalfBall* h : Halves()) h->Owner().Destroy();
    app.Frame(kFrame);
    // CutBall makes the halves before it returns, so they can be read without running a frame.
    CuttableBall({0, 0, 0}, half).CutBall(n);
    const std::vector<HalfBall*> halves = Halves();
    ASSERT_EQ(halves.size(), 2u);
    const Quat q1 = halves[0]->GetTransform().Rotation(), q2 = halves[1]->GetTransform().Rotation();
    EXPECT_NEAR(glm::length(q1), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(q2), 1.0f, 1e-5f);
    // The expected axis is normalized because a listed normal such as (0.3, -0.4, 0.866) has a
    // length only close to 1.
    ExpectVec(q1 * Vec3(0, 1, 0), glm::normalize(n), 1e-5f);
    ExpectVec(q2 * Vec3(0, 1, 0), -glm::normalize(n), 1e-5f);
    // For a vertical normal the up axis alone would leave the turn about it unchecked, so the
    // whole rotation is compared. For (0, -1, 0) the upper half is the second one. The absolute
    // value is needed because q and -q are the same rotation.
    if (std::fabs(n.y) == 1.0f) {
      const Quat upper = n.y > 0 ? q1 : q2;
      EXPECT_GT(std::fabs(glm::dot(upper, kIdentityRotation)), 0.999999f);
    }
  }
}

// The expected velocity is the direction to the camera times 10, plus the ball's velocity times k.
// A resting ball isolates the first part; the moving balls then give k by subtraction.
TEST_F(CuttingTest, EachHalfFliesTowardTheCameraAndCarriesTheBallsMotionScaledByItsOwnFactor) {
  const TemplateRef half = HalfTemplate();
  // A ball at rest: exactly toCameraSpeed toward the camera, and it keeps that speed.
  CuttableBall({0, 0, 0}, half).CutBall({1, 0, 0});
  std::vector<HalfBall*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  for (HalfBall* h : halves) ExpectVec(h->Body()->Velocity(), {0, 0, -10});
  // 24 steps are a tenth of a second, so at speed 10 the halves end up at z = -1.
  Steps(24);
  for (HalfBall* h : Halves()) {
    ExpectVec(h->Body()->Velocity(), {0, 0, -10}, 1e-3f);
    EXPECT_NEAR(h->GetTransform().Position().z, -1.0f, 0.01f);
  }

  // Moving balls: on top of that, the ball's velocity times a factor from 0.5 to 1.5 drawn
  // for each half.
  const Vec3 v(4, 2, 0);
  const Vec3 at(3, 4, 0);
  const Vec3 toCamera = glm::normalize(kCamera - at);
  // Both start outside the range 0.5 to 1.5, so the first factor replaces them.
  float lowest = 2, highest = 0;
  int differ = 0;
  for (int i = 0; i < 30; ++i) {
    for (HalfBall* h : Halves()) h->Owner().Destroy();
    app.Frame(kFrame);
    CuttableBall(at, half, v).CutBall({0, 1, 0});
    halves = Halves();
    ASSERT_EQ(halves.size(), 2u);
    float k[2];
    for (int j = 0; j < 2; ++j) {
      const Vec3 carried = halves[j]->Body()->Velocity() - toCamera * 10.0f;
      // Projects what is left onto v to find the factor: a remainder of (6, 3, 0) gives 30 / 20 =
      // 1.5. The next check then makes sure that nothing points away from v.
      k[j] = glm::dot(carried, v) / glm::dot(v, v);
      ExpectVec(carried, v * k[j], 1e-4f);
      EXPECT_GE(k[j], 0.5f);
      EXPECT_LE(k[j], 1.5f);
      lowest = std::min(lowest, k[j]);
      highest = std::max(highest, k[j]);
    }
    // Adds 1 when the two halves got different factors. The 30 expected at the end means that no
    // cut shared one factor between its halves.
    differ += k[0] != k[1];
  }
  // If the 60 factors are spread evenly, the chance that none falls below 0.7 is 0.8 to the power
  // of 60, under two in a million. The same holds for the upper end.
  EXPECT_LT(lowest, 0.7f);
  EXPECT_GT(highest, 1.3f);
  EXPECT_EQ(differ, 30);
}

TEST_F(CuttingTest, TheHalvesOfASpinningBallSpinAlikeAndMoveAsPointsOfIt) {
  Pinball& ball = CuttableBall({0, 0, 0}, HalfTemplate());
  ball.MoveTo({1, 0, 0}, {0, 0, -1}, 0.5f);  // rolls one unit in half a second: a spin about world y
  const Vec3 w = ball.AngularVelocity();
  // Without a real spin the cross product below would vanish and the test would prove nothing.
  ASSERT_GT(glm::length(w), 1.0f);
  const Vec3 n(1, 0, 0);
  ball.CutBall(n);
  const std::vector<HalfBall*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  // Measured from (1, 0, 0), where MoveTo left the ball.
  const Vec3 toCamera = glm::normalize(kCamera - Vec3(1, 0, 0));
  for (int j = 0; j < 2; ++j) {
    // A point at r on a spinning body moves at cross(w, r). With w along y and r = (0.1, 0, 0)
    // that is -0.1 * w.y in z, and the other half gets the opposite sign, so the spin drives the
    // halves apart.
    const Vec3 r = (j == 0 ? n : -n) * kHalfCenterOfMass.y;  // the half's centre of mass seen from the ball's
    ExpectVec(halves[j]->Body()->AngularVelocity(), w);
    ExpectVec(halves[j]->Body()->Velocity(), toCamera * 10.0f + glm::cross(w, r));
  }
}

struct EndCase {
  const char* name;
  HalfBallMode mode;
  float idleDuration;
  double goneAfter;  // seconds; < 0: stays
};

TEST_F(CuttingTest, ADeadHalfIsRemovedAfterItsIdleTimeAndAZombieHalfStays) {
  const EndCase cases[] = {{"dead", HalfBallMode::Dead, 3.0f, 3.0},
                           {"dead at once", HalfBallMode::Dead, 0.0f, 0.0},
                           {"zombie", HalfBallMode::Zombie, 3.0f, -1.0}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    CuttableBall({0, 0, 0}, HalfTemplate(c.mode, c.idleDuration)).CutBall({1, 0, 0});
    // The clock runs on from case to case, so times are taken relative to this cut.
    const double cutAt = app.GetTime().time;
    std::vector<Ref<SceneObject>> halves;
    for (HalfBall* h : Halves()) halves.emplace_back(&h->Owner());
    ASSERT_EQ(halves.size(), 2u);
    // Five seconds outlast the longest idle time of 3, so the zombie halves are also watched well
    // past theirs.
    while (app.GetTime().time - cutAt < 5.0) {
      app.Frame(kFrame);
      const double elapsed = app.GetTime().time - cutAt;
      for (const auto& h : halves) {
        // Nothing is checked between a millisecond before the due time and a frame and a
        // millisecond after it, since removal can only fall on a frame. For 3 seconds, the half
        // must be there up to 2.999.
        if (c.goneAfter < 0 || elapsed < c.goneAfter - 1e-3) {
          EXPECT_TRUE(h) << "after " << elapsed;
        } else if (elapsed > c.goneAfter + kFrame + 1e-3) {
          EXPECT_FALSE(h) << "after " << elapsed;
        }
      }
    }
    for (const auto& h : halves) {
      if (h) {
        // A zombie's idle time does run out and is acted on; the half just is not removed.
        EXPECT_TRUE(h->GetComponent<HalfBall>()->HasActed());
        h->Destroy();
      }
    }
    app.Frame(kFrame);
  }
}

TEST_F(CuttingTest, ACutAfterTheLevelEndedAnnouncesNoLostBall) {
  const TemplateRef half = HalfTemplate();
  struct Case {
    const char* name;
    std::function<void()> end;
    size_t announced;
  } cases[] = {{"level running", [] {}, 1},
               {"won", [] { OrvMessageBus::Publish(OhcLevelEvents::OnSuccess()); }, 0},
               {"lost", [] { OrvMessageBus::Publish(OhcLevelEvents::OnFail()); }, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventRecorder<OnBallDestroyed> destroyed(app);
    Pinball& ball = CuttableBall({0, 0, 0}, half);
    Ref<SceneObject> object(&ball.Owner());
    c.end();
    ball.CutBall({1, 0, 0});
    app.Frame(kFrame);
    EXPECT_FALSE(object);
    // The end of the level silences only the announcement; the ball is still cut.
    EXPECT_EQ(Halves().size(), 2u);
    EXPECT_EQ(destroyed.Count(), c.announced);
    for (HalfBall* h : Halves()) h->Owner().Destroy();
    app.Frame(kFrame);
  }
}

TEST_F(CuttingTest, AFlippersSwingArmsItsAreaAndABallAlreadyInsideIsNotCut) {
  Flipper* flipper = nullptr;
  Make("Flipper", [&](SceneObject& f) {
    f.SetTag(Flipper::kTag);
    // Far below the area, so the bat touches none of the balls and the flipper acts on them only
    // through its events.
    f.GetTransform().SetPosition({0, -20, 0});
    f.AddComponent<Rigidbody>().SetKinematic(true);
    auto& box = f.AddComponent<BoxCollider>();
    box.SetSize({2, 0.4f, 0.4f});
    box.SetCenter({1, 0, 0});
    f.AddComponent<PinballImpact>();
    flipper = &f.AddComponent<Flipper>();
  });
  SceneObject* blade = nullptr;
  SlashArea& area = Area({0, 0, 0}, false, flipper, &blade);
  const TemplateRef half = HalfTemplate();
  Pinball& inside = CuttableBall({0, 0, 0}, half);
  Ref<SceneObject> insideObject(&inside.Owner());
  // Lets the physics notice the ball in the area while it is still disarmed, so that arming it
  // later finds the ball already inside.
  Steps(4);
  EXPECT_FALSE(area.IsActive);
  EXPECT_FALSE(blade->ActiveSelf());

  // The area is armed within this call, before any physics step.
  flipper->Flip();
  EXPECT_TRUE(area.IsActive);
  EXPECT_TRUE(blade->ActiveSelf());
  // A ball that enters during the swing is cut; the one that was inside is not.
  Pinball& entering = CuttableBall({-0.8f, 0, 0}, half, {10, 0, 0});
  Ref<SceneObject> enteringObject(&entering.Owner());
  // Six steps carry the ball 0.25 to the right, into contact with the near face, and are short
  // enough for the swing to be still going.
  Steps(6);
  EXPECT_TRUE(area.IsActive) << "the swing is still going";
  EXPECT_FALSE(enteringObject);
  EXPECT_TRUE(insideObject);
  EXPECT_EQ(Halves().size(), 2u);

  // The limit keeps an area that never disarms from hanging the test; the checks below then fail
  // instead.
  for (int i = 0; i < 60 && area.IsActive; ++i) Steps(1);
  EXPECT_FALSE(area.IsActive);
  EXPECT_FALSE(blade->ActiveSelf());
  // Disarmed: a ball passes through.
  Pinball& late = CuttableBall({-3, 0.6f, 0}, half, {10, 0, 0});
  Ref<SceneObject> lateObject(&late.Owner());
  // Half a second takes the ball from -3 to 2, past the far face at 0.5. Its height of 0.6 is
  // meant to clear the uncut ball at the origin.
  Steps(120);
  EXPECT_TRUE(lateObject);
  EXPECT_TRUE(insideObject);
  EXPECT_EQ(Halves().size(), 2u);

  // The area has to take its listeners off the flipper when it goes, or the next swing would call
  // into a destroyed component.
  area.Owner().Destroy();
  app.Frame(kFrame);
  EXPECT_EQ(flipper->OnStartedFlipping.ListenerCount(), 0u);
  EXPECT_EQ(flipper->OnEndedFlipping.ListenerCount(), 0u);
}

TEST_F(CuttingTest, TheShippedHalfIsAVisibleHalfSphereThatFliesAtTheCameraAndVanishes) {
  // Registered before the template is loaded, so that its MeshRenderer can be created from the
  // file.
  RegisterRenderTypes(TypeRegistry::Of(app));
  Resources& resources = Resources::Of(app);
  resources.SetAssetDir(PINBALL_ASSET_DIR);
  const TemplateRef half("templates/HalfBall.json", resources.Template("templates/HalfBall.json"));
  CuttableBall({0, 0, 0}, half).CutBall({1, 0, 0});
  std::vector<Ref<SceneObject>> halves;
  for (HalfBall* h : Halves()) {
    halves.emplace_back(&h->Owner());
    const MeshRenderer* look = h->Owner().GetComponent<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->shape, MeshShape::HalfSphere);
    EXPECT_FLOAT_EQ(look->radius, kRadius);
  }
  ASSERT_EQ(halves.size(), 2u);
  const float duration = halves[0]->GetComponent<HalfBall>()->idleDuration;
  // Guards the wait below, which stops 0.1 second before the halves are due to vanish.
  ASSERT_GT(duration, 0.5f);
  while (app.GetTime().time < duration - 0.1) app.Frame(kFrame);
  for (const auto& h : halves) {
    ASSERT_TRUE(h);
    EXPECT_LT(h->GetTransform().Position().z, -0.45f - 3.0f) << "through the front glass, toward the camera";
  }
  // These frames have to cover the remaining 0.1 second.
  for (int i = 0; i < 20; ++i) app.Frame(kFrame);
  for (const auto& h : halves) EXPECT_FALSE(h);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

}  // namespace

namespace {

struct SlashFlipperCase {
  const char* file;
  float side;  // +1: the bat reaches out to the right of its pivot
};

// Unlike the test above, the bat, area and blade come from the shipped templates, and the ball
// waits at rest while the swing brings the area to it.
TEST_F(CuttingTest, TheShippedSlashFlippersCutABallInTheirSwingAndShowTheirBladeOnlyThen) {
  RegisterRenderTypes(TypeRegistry::Of(app));
  Resources& resources = Resources::Of(app);
  resources.SetAssetDir(PINBALL_ASSET_DIR);
  const TemplateRef half("templates/HalfBall.json", resources.Template("templates/HalfBall.json"));
  const SlashFlipperCase cases[] = {{"templates/LeftSlashFlipper.json", 1}, {"templates/RightSlashFlipper.json", -1}};
  float lane = 0;
  for (const SlashFlipperCase& c : cases) {
    SCOPED_TRACE(c.file);
    // The flippers are not destroyed between cases, so each gets a row of its own.
    lane += 10;
    SceneObject& pivot = app.Instantiate(resources.Template(c.file));
    pivot.GetTransform().SetPosition({0, lane, 0});
    Flipper* flipper = pivot.GetComponentInChildren<Flipper>(true);
    SlashArea* area = pivot.GetComponentInChildren<SlashArea>(true);
    ASSERT_TRUE(flipper && area && area->blade);
    // A ball at rest just above the bat, 1.5 from the pivot: outside the area until the swing.
    const Vec3 along(c.side * std::cos(25 * kDegToRad), -std::sin(25 * kDegToRad), 0);
    // A quarter turn from `along`, with the side chosen so that it points upward for both bats:
    // (0.42, 0.91) for the left one and (-0.42, 0.91) for the right one.
    const Vec3 up(-along.y * c.side, along.x * c.side, 0);
    Pinball& ball = CuttableBall(Vec3(0, lane, 0) + along * 1.5f + up * 0.85f, half);
    Ref<SceneObject> object(&ball.Owner());
    Steps(4);
    ASSERT_TRUE(object);
    EXPECT_FALSE(area->blade->ActiveSelf());

    flipper->Flip();
    EXPECT_TRUE(area->blade->ActiveSelf());
    // The ball has to be cut within 30 steps, an eighth of a second.
    for (int i = 0; i < 30 && object; ++i) Steps(1);
    EXPECT_FALSE(object) << "cut by the swing";
    EXPECT_EQ(Halves().size(), 2u);
    for (int i = 0; i < 60 && area->IsActive; ++i) Steps(1);
    EXPECT_FALSE(area->blade->ActiveSelf());
    // No frame is needed before the next case, as Halves already leaves these out.
    for (HalfBall* h : Halves()) h->Owner().Destroy();
  }
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

}  // namespace
