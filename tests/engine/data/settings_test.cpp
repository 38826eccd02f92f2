// Settings of every kind arrive from a scene file, before the creation step runs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/data/test_types.h"

using namespace data_test;

namespace {

// Adds nothing to DataTest, which registers the classes but loads no scene. Tests that need Level1
// therefore call LoadOnly themselves, and the rest work on the bare application.
class SettingsTest : public DataTest {};

TEST_F(SettingsTest, EverySettingTypeArrives) {
  LoadOnly({"scenes/Level1.json"});
  const Everything& e = Only<Everything>("Hero");

  EXPECT_TRUE(e.flag);
  EXPECT_EQ(e.count, -7);
  EXPECT_FLOAT_EQ(e.ratio, 0.25f);
  EXPECT_DOUBLE_EQ(e.precise, 1e-9);
  EXPECT_EQ(e.label, "hello");
  EXPECT_EQ(e.lane, Lane::Right);
  EXPECT_EQ(e.size, Vec2(3, 4));
  EXPECT_EQ(e.offset, Vec3(1.5f, -2, 0));
  // Rotations are compared with a tolerance because the quaternion comes from sines and cosines,
  // which round.
  EXPECT_TRUE(ApproximatelyEqual(e.turn, Euler(0, 90, 0)));
  EXPECT_EQ(e.tint, Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(e.glow, Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(e.steps, (std::vector<int>{1, 2, 3}));
  // The literal is unsigned so that the shift into bit 31 stays well defined; layers 0, 8 and 31
  // together give 2147483905.
  EXPECT_EQ(e.hits.value, (1u << 0) | (1u << 8) | (1u << 31));  // a repeated layer is the same bit
  // An assertion rather than an expectation, because the next line indexes element 1 and must not
  // run on a shorter list.
  ASSERT_EQ(e.path.size(), 2u);
  EXPECT_EQ(e.path[1], Vec3(1, 1, 1));
  EXPECT_EQ(e.limit, std::optional<float>(9.5f));
  // The member starts at 5, so an ignored key would show up here as 5 instead of empty.
  EXPECT_EQ(e.missing, std::nullopt);  // null clears a value set in code
  // Nested records: keys the file leaves out keep the record's own values.
  EXPECT_FLOAT_EQ(e.spring.stiffness, 4.0f);
  EXPECT_EQ(e.spring.coils, 3);
  // Lane counts from 0, so Right is 2.
  EXPECT_EQ(e.spring.lane, Lane::Right);  // by number
  EXPECT_EQ(e.score.points, 12);
  EXPECT_EQ(e.score.label, "x");
  ASSERT_EQ(e.springs.size(), 2u);
  EXPECT_EQ(e.springs[0].coils, 1);
  EXPECT_EQ(e.springs[1].lane, Lane::Middle);  // by decimal text
  // References, templates, data assets and events have tests of their own; here they arrive.
  EXPECT_EQ(e.other.Get(), app.FindObject("Sidekick"));
  EXPECT_TRUE(e.prefab);
  ASSERT_TRUE(e.config);
  EXPECT_EQ(e.config->title, "Main");
  EXPECT_EQ(e.onHit.HandlerCount(), 1u);
  EXPECT_EQ(e.onScore.HandlerCount(), 3u);
}

TEST_F(SettingsTest, ObjectKeysArrive) {
  LoadOnly({"scenes/Level1.json"});
  SceneObject* hero = app.FindObject("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Tag(), "Player");
  EXPECT_EQ(hero->Layer(), 5);
  EXPECT_EQ(hero->GetTransform().Child(0)->Owner().Layer(), 0);  // not inherited from the parent
  EXPECT_EQ(hero->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_TRUE(ApproximatelyEqual(hero->GetTransform().LocalRotation(), Euler(0, 0, 90)));
  EXPECT_EQ(hero->GetTransform().LocalScale(), Vec3(2, 2, 2));
  ASSERT_EQ(hero->GetTransform().ChildCount(), 1u);
  SceneObject& hat = hero->GetTransform().Child(0)->Owner();
  EXPECT_EQ(hat.Name(), "Hat");
  // The quarter turn about z takes (0, 2, 0) to about (-2, 0, 0), so the hat ends near (-1, 2, 3)
  // in the world.
  EXPECT_TRUE(ApproximatelyEqual(hat.GetTransform().Position(), Vec3(1, 2, 3) + Euler(0, 0, 90) * Vec3(0, 2, 0)));

  SceneObject* disabled = app.FindObject("Disabled");
  ASSERT_NE(disabled, nullptr);
  EXPECT_FALSE(disabled->GetComponent<Target>()->Enabled());
  // LoadOnly has already run a frame, so this false is read after the component had its chance to
  // start.
  EXPECT_FALSE(disabled->GetComponent<Target>()->HasStarted());
}

TEST_F(SettingsTest, SettingsArriveBeforeTheCreationStep) {
  LoadOnly({"scenes/Level1.json"});
  const Target& t = Only<Target>("Sidekick");
  EXPECT_FLOAT_EQ(t.speed, 3.5f);
  // Target::Awake copies speed into speedAtAwake. Had the settings come after it, this would hold
  // the initial 0 while speed alone read 3.5.
  EXPECT_FLOAT_EQ(t.speedAtAwake, 3.5f);
}

TEST_F(SettingsTest, DerivedClassReadsItsBaseSettingsAndOperations) {
  LoadOnly({"scenes/Level1.json"});
  const BonusScorer& s = Only<BonusScorer>("Sidekick");
  EXPECT_EQ(s.points, 4);
  EXPECT_FLOAT_EQ(s.multiplier, 1.5f);
  const TypeInfo* info = TypeRegistry::Of(app).Find<BonusScorer>();
  ASSERT_NE(info, nullptr);
  // The base's field comes first because BonusScorer::Reflect calls Base before it adds its own
  // field.
  EXPECT_EQ(info->FieldNames(), (std::vector<std::string>{"points", "multiplier"}));
  EXPECT_NE(info->FindOperation("Reset"), nullptr);
}

TEST_F(SettingsTest, RegistryRefusesClashingNamesAndKeepsRepeats) {
  auto& registry = TypeRegistry::Of(app);
  // The fixture has already registered this class under this name, so the repeat must hand back
  // the existing entry instead of a second one.
  const TypeInfo& again = registry.Register<Target>("Target");
  EXPECT_EQ(&again, registry.Find("Target"));
  // Both directions clash: here a second class wants a taken name, and below a known class wants a
  // second name.
  EXPECT_THROW(registry.Register<Scorer>("Target"), std::logic_error);
  EXPECT_THROW(registry.Register<Target>("Mover"), std::logic_error);
  // The names come sorted, not in registration order, since RegisterTestTypes adds TestConfig
  // before OtherConfig.
  EXPECT_EQ(registry.Names(TypeKind::DataAsset), (std::vector<std::string>{"OtherConfig", "TestConfig"}));
}

TEST_F(SettingsTest, CodeMadeComponentOfARegisteredClassCopiesWithInstantiate) {
  Scene& scene = app.Scenes().CreateScene("Code");
  SceneObject& obj = scene.CreateObject("Made");
  Target& t = obj.AddComponent<Target>();
  t.speed = 8.0f;
  t.follow = &obj;
  EXPECT_EQ(t.TypeName(), "Target");
  SceneObject& copy = app.Instantiate(obj);
  Target* copied = copy.GetComponent<Target>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->speed, 8.0f);
  EXPECT_EQ(copied->follow.Get(), &copy);  // a reference to the copied object moves to the copy
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

// A written whole number reaches a wide setting only when it fits: the largest double below 2^63
// (or 2^64) is taken, 2^63 (or 2^64) itself is refused and the setting keeps its value.
TEST_F(SettingsTest, WholeNumbersAtTheEdgeOfWideIntegersAreTakenOrRefused) {
  // The type of value picks the codec, and value is a by-copy parameter that Read may overwrite.
  // The returned pair shows both results at once: a new value with 0 problems means taken, the old
  // 7 with 1 problem means refused.
  auto read = [&](auto value, double written) {
    std::vector<LoadProblem> problems;
    ReadContext ctx(TypeRegistry::Of(app), "scenes/S.json", problems, nullptr, true);
    SettingCodec<decltype(value)>::Read(Json(written), value, ctx);
    return std::pair(value, problems.size());
  };
  // Doubles just below 2^63 lie 1024 apart, so this is 9223372036854774784, which an int64_t can
  // hold.
  const double below63 = std::nextafter(std::ldexp(1.0, 63), 0.0);
  EXPECT_EQ(read(int64_t{7}, below63), std::pair(static_cast<int64_t>(below63), size_t{0}));
  // The signed range reaches one further down than up, so -2^63 itself fits exactly.
  EXPECT_EQ(read(int64_t{7}, -std::ldexp(1.0, 63)), std::pair(std::numeric_limits<int64_t>::min(), size_t{0}));
  // The largest int64_t turns into 2^63 when converted to double, so a check for "not above the
  // maximum" made in doubles would let this value through.
  EXPECT_EQ(read(int64_t{7}, std::ldexp(1.0, 63)), std::pair(int64_t{7}, size_t{1}));
  // Here the spacing is 2048, which gives 18446744073709549568.
  const double below64 = std::nextafter(std::ldexp(1.0, 64), 0.0);
  EXPECT_EQ(read(uint64_t{7}, below64), std::pair(static_cast<uint64_t>(below64), size_t{0}));
  EXPECT_EQ(read(uint64_t{7}, std::ldexp(1.0, 64)), std::pair(uint64_t{7}, size_t{1}));
  // A negative number is refused, not wrapped round to a huge unsigned one.
  EXPECT_EQ(read(uint64_t{7}, -1.0), std::pair(uint64_t{7}, size_t{1}));
}

}  // namespace
