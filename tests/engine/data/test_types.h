/*
 * Provides the classes that the data tests fill from JSON, and the fixture that loads them. Each
 * class lists its file keys and callable operations in a static Reflect, and RegisterTestTypes
 * makes the components and data assets known to an application's registry by name. DataTest does
 * this first, then sets the asset folder and the scene source; a test then calls LoadOnly and
 * fetches components with Only. Members left out of Reflect, such as speedAtAwake or stops, are
 * counters and records by which tests see what ran.
 */
#pragma once
// Components, records and data assets of the data tests, registered with a real
// application, and helpers to load the fixture assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/build_list.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/reflection.h"
#include "engine/data/resources.h"
#include "tests/support/test_app.h"

namespace data_test {

// The order matters: tests also read lanes by number, with Middle as 1 and Right as 2.
enum class Lane { Left, Middle, Right };

}  // namespace data_test

// Stands at global scope with a qualified name, which is why the namespace is closed and opened
// again around it. It comes before the records whose Reflect uses Lane.
ENGINE_ENUM_MEMBERS(data_test::Lane, Left, Middle, Right)

namespace data_test {

using namespace engine;

// A nested record described with TypeBuilder.
struct Spring {
  // These initial values are what a file gets for each key it leaves out, so changing them changes
  // what tests expect.
  float stiffness = 1.0f;
  int coils = 3;
  Lane lane = Lane::Left;
  static void Reflect(TypeBuilder<Spring>& t) {
    t.Field("stiffness", &Spring::stiffness).Field("coils", &Spring::coils).Field("lane", &Spring::lane);
  }
};

// A stored record described with RecordBuilder.
struct Score {
  int points = 0;
  std::string label;
  static void Reflect(RecordBuilder<Score>& r) { r.Field("points", &Score::points).Field("label", &Score::label); }
};

class TestConfig : public DataAsset {
 public:
  int lives = 3;
  std::string title;
  std::vector<float> speeds;
  TemplateRef prize;
  // Refers to its own class, so two assets can point at each other in a cycle.
  AssetRef<TestConfig> fallback;
  // Counts OnLoaded calls; a test expects exactly 1 for an asset that is reached both from a scene
  // and from code.
  int loadedCalls = 0;
  void OnLoaded() override { ++loadedCalls; }
  static void Reflect(TypeBuilder<TestConfig>& t) {
    t.Field("lives", &TestConfig::lives)
        .Field("title", &TestConfig::title)
        .Field("speeds", &TestConfig::speeds)
        .Field("prize", &TestConfig::prize)
        .Field("fallback", &TestConfig::fallback);
  }
};

// Gives the registry a second data asset class, so that a listing by kind has an order to show.
class OtherConfig : public DataAsset {
 public:
  float volume = 0.0f;
  static void Reflect(TypeBuilder<OtherConfig>& t) { t.Field("volume", &OtherConfig::volume); }
};

// Receives events and is referred to.
class Target : public Component {
 public:
  float speed = 0.0f;
  Ref<SceneObject> follow;
  // Stays at -1 until Awake runs, which is how tests tell that an inactive copy or a template has
  // had no creation step.
  float speedAtAwake = -1.0f;
  int stops = 0;
  std::vector<int> added;

  void Awake() override { speedAtAwake = speed; }
  void Stop() { ++stops; }
  // Keeps the arguments in call order: one event wired both with its own argument and with a fixed
  // 100 leaves {7, 100} after Invoke(7).
  void Add(int n) { added.push_back(n); }

  static void Reflect(TypeBuilder<Target>& t) {
    t.Field("speed", &Target::speed)
        .Field("follow", &Target::follow)
        .Operation("Stop", &Target::Stop)
        .Operation("Add", &Target::Add);
  }
};

class Scorer : public Component {
 public:
  int points = 0;
  int resets = 0;
  void Reset() { ++resets; }
  static void Reflect(TypeBuilder<Scorer>& t) { t.Field("points", &Scorer::points).Operation("Reset", &Scorer::Reset); }
};

// Takes its base's settings and operations.
class BonusScorer : public Scorer {
 public:
  float multiplier = 1.0f;
  // Calling Base first puts points ahead of multiplier and brings in Reset, so neither is repeated
  // here.
  static void Reflect(TypeBuilder<BonusScorer>& t) { t.Base<Scorer>().Field("multiplier", &BonusScorer::multiplier); }
};

// Copies its template when told to.
class Spawner : public Component {
 public:
  TemplateRef prefab;
  Ref<SceneObject> spawned;
  // Needs prefab to be set, since it is dereferenced. A later call replaces the reference in
  // spawned, but the earlier copy is not destroyed here.
  void Spawn() { spawned = &App().Instantiate(*prefab, Vec3(0, -1, 0), kIdentityRotation); }
  static void Reflect(TypeBuilder<Spawner>& t) {
    t.Field("prefab", &Spawner::prefab).Operation("Spawn", &Spawner::Spawn);
  }
};

// One setting of every kind.
class Everything : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0.0f;
  double precise = 0.0;
  std::string label;
  Lane lane = Lane::Left;
  Vec2 size{0.0f};
  Vec3 offset{0.0f};
  Quat turn = kIdentityRotation;
  Color tint;
  Color glow;
  std::vector<int> steps;
  LayerMask hits;
  std::vector<Vec3> path;
  std::optional<float> limit;
  // Starts with a value so that a null in the file has something to clear.
  std::optional<int> missing = 5;
  Spring spring;
  Score score;
  std::vector<Spring> springs;
  Ref<SceneObject> other;
  Ref<Target> target;
  // Typed as the base, yet it can hold a BonusScorer, as it does for Hero.
  Ref<Scorer> scorer;
  Ref<Scorer> extra;
  TemplateRef prefab;
  AssetRef<TestConfig> config;
  Event<> onHit;
  Event<int> onScore;

  // The strings are the keys written in scene files, so renaming one means changing the fixtures
  // too. A new member also needs a line here before a file can set it.
  static void Reflect(TypeBuilder<Everything>& t) {
    t.Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("ratio", &Everything::ratio)
        .Field("precise", &Everything::precise)
        .Field("label", &Everything::label)
        .Field("lane", &Everything::lane)
        .Field("size", &Everything::size)
        .Field("offset", &Everything::offset)
        .Field("turn", &Everything::turn)
        .Field("tint", &Everything::tint)
        .Field("glow", &Everything::glow)
        .Field("steps", &Everything::steps)
        .Field("hits", &Everything::hits)
        .Field("path", &Everything::path)
        .Field("limit", &Everything::limit)
        .Field("missing", &Everything::missing)
        .Field("spring", &Everything::spring)
        .Field("score", &Everything::score)
        .Field("springs", &Everything::springs)
        .Field("other", &Everything::other)
        .Field("target", &Everything::target)
        .Field("scorer", &Everything::scorer)
        .Field("extra", &Everything::extra)
        .Field("prefab", &Everything::prefab)
        .Field("config", &Everything::config)
        .Field("onHit", &Everything::onHit)
        .Field("onScore", &Everything::onScore);
  }
};

// The names given here are the ones that files use for these classes, so this must run before a
// scene is read.
inline void RegisterTestTypes(Application& app) {
  auto& registry = TypeRegistry::Of(app);
  registry.Register<Target>("Target");
  registry.Register<Scorer>("Scorer");
  registry.Register<BonusScorer>("BonusScorer");
  registry.Register<Spawner>("Spawner");
  registry.Register<Everything>("Everything");
  registry.Register<TestConfig>("TestConfig");
  registry.Register<OtherConfig>("OtherConfig");
}

inline std::filesystem::path FixtureDir(const std::string& name) {
  return std::filesystem::path(PINBALL_TEST_FIXTURES) / "data" / name;
}

// A headless application with the test classes registered and the given fixture assets.
class DataTest : public ::testing::Test {
 protected:
  // The application is a member and so already exists here. Another fixture folder can be chosen
  // by passing its name; "good" leads to data/good below the fixtures root.
  explicit DataTest(const std::string& fixture = "good") {
    RegisterTestTypes(app);
    Resources::Of(app).SetAssetDir(FixtureDir(fixture));
    app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
  }

  // Loads these scene files as the build (in order) and the first one at once.
  Scene& LoadOnly(const std::vector<std::string>& paths) {
    std::vector<BuildEntry> build;
    // The scene's name is the file name without folder and extension: "scenes/Level1.json" becomes
    // "Level1".
    for (const auto& p : paths) build.push_back({p, std::filesystem::path(p).stem().string()});
    app.Scenes().SetBuild(build);
    auto op = app.Scenes().LoadScene(0);
    // The load is asked for above and checked only after this frame.
    app.Frame(testing_support::kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed) << op->error;
    Scene* scene = app.Scenes().FindScene(build[0].name);
    // Throws because a function that returns a reference cannot use the ASSERT macros, which
    // return without a value.
    if (!scene) throw std::runtime_error("scene " + build[0].name + " did not load: " + op->error);
    return *scene;
  }

  // Returns the component GetComponent finds on the named object and throws when either is absent.
  // It does not check that there is just one.
  template <class T>
  T& Only(std::string_view objectName) {
    SceneObject* obj = app.FindObject(objectName);
    if (!obj) throw std::runtime_error("no object " + std::string(objectName));
    T* c = obj->GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(objectName));
    return *c;
  }

  Application app{testing_support::QuietOptions()};
};

}  // namespace data_test
