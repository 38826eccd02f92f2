// The build list, scene loads through the scene manager (at once, in the background,
// persistent objects, file order), packaged resources and validation of a whole build.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/data/test_types.h"
#include "tests/support/temp_dir.h"

using namespace data_test;
using testing_support::kFrame;

namespace {

// Turns objects into names, so that a failed comparison prints something readable instead of
// addresses.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
  std::vector<std::string> out;
  for (const SceneObject* o : objects) out.push_back(o->Name());
  return out;
}

class LoadingTest : public DataTest {};

TEST_F(LoadingTest, TheBuildListGivesNamesAndLoadsByName) {
  UseAssetFolder(app, FixtureDir("good"));
  const auto& build = app.Scenes().Build();
  // Later checks index the list, so a wrong size has to stop the test here.
  ASSERT_EQ(build.size(), 3u);
  EXPECT_EQ(build[0].path, "scenes/Start.json");
  EXPECT_EQ(build[0].name, "Start");
  EXPECT_EQ(build[2].name, "Level2");
  // The name is looked up in the build list, so the scene ends up with the index and path of the
  // entry at position 2.
  auto op = app.Scenes().LoadScene("Level2");
  app.Frame(kFrame);
  ASSERT_FALSE(op->failed) << op->error;
  Scene* scene = app.Scenes().FindScene("Level2");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->BuildIndex(), 2);
  EXPECT_EQ(scene->Path(), "scenes/Level2.json");
}

// One build list and a problem it must give; the path is empty when the problem concerns the whole
// file.
struct BuildCase {
  const char* text;  // build.json; null for none
  const char* path;
  const char* message;
};

TEST_F(LoadingTest, BrokenBuildListsGiveClearProblems) {
  const BuildCase cases[] = {
      {nullptr, "", "cannot read the build list in"},
      {"{\"scenes\": [\n  \"scenes/A.json\",\n]}", "", "line 3, column 1: invalid JSON"},
      {"{\"levels\": []}", "/levels", "unknown key 'levels'"},
      {"{\"levels\": []}", "", "the build list needs a \"scenes\" list"},
      {"{\"scenes\": \"scenes/A.json\"}", "/scenes", "expected a list of scene files, got a string"},
      {"{\"scenes\": []}", "/scenes", "the build lists no scenes"},
      {"{\"scenes\": [\"scenes/A.json\", 3]}", "/scenes/1",
       "expected a scene file such as \"scenes/Level1.json\", got a number"},
      {"{\"scenes\": [\"../A.json\"]}", "/scenes/0", "'../A.json' leaves the assets folder"},
      {"{\"scenes\": [\"/tmp/A.json\"]}", "/scenes/0", "'/tmp/A.json' is an absolute path"},
      {"{\"scenes\": [\"scenes/Missing.json\"]}", "/scenes/0", "no scene file 'scenes/Missing.json'"},
      {"{\"scenes\": [\"scenes/A.json\", \"more/A.json\"]}", "/scenes/1",
       "a scene named 'A' is already in the build (at /scenes/0)"},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no build.json)");
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "scenes");
    // The second A.json has to exist, or the last case would fail for a missing file and not for
    // its name.
    std::filesystem::create_directories(dir.Path() / "more");
    std::ofstream(dir.Path() / "scenes/A.json") << "{\"objects\": []}";
    std::ofstream(dir.Path() / "more/A.json") << "{\"objects\": []}";
    if (c.text) std::ofstream(dir.Path() / "build.json") << c.text;
    std::vector<LoadProblem> problems;
    ReadBuild(dir.Path(), problems);
    // Looks for the expected problem anywhere in the list, because one build list may give
    // several.
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const LoadProblem& p) {
      return p.file == "build.json" && p.path == c.path && p.message.rfind(c.message, 0) == 0;
    });
    EXPECT_TRUE(found) << (problems.empty() ? "no problem" : SceneLoadError(problems).what());
    // A bad build list changes nothing.
    EXPECT_THROW(UseAssetFolder(app, dir.Path()), SceneLoadError);
    // The application is shared by all cases and starts with no build, so an entry here would come
    // from a refused list.
    EXPECT_TRUE(app.Scenes().Build().empty());
  }
}

TEST_F(LoadingTest, PersistentObjectsSurviveASingleLoad) {
  UseAssetFolder(app, FixtureDir("good"));
  app.Scenes().LoadScene("Start");
  app.Frame(kFrame);
  SceneObject* music = app.FindObject("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPersistent());
  // Taken before the second load: the reference is used again afterwards, which is valid only if
  // the component itself survives.
  Target& musicTarget = *music->GetComponent<Target>();
  app.Scenes().LoadScene("Level1");
  app.RunFrames(2);
  EXPECT_EQ(app.FindObject("Title"), nullptr);
  // The address must be the same, since a copy made by the new scene would have the right name but
  // would have lost its state.
  ASSERT_EQ(app.FindObject("Music"), music);
  EXPECT_EQ(music->GetScene(), &app.Scenes().PersistentScene());
  EXPECT_TRUE(musicTarget.IsActiveAndEnabled());
  // A persistent object keeps its children, so they must move with it.
  EXPECT_EQ(music->GetTransform().ChildCount(), 1u);
  EXPECT_NE(app.FindObject("Speaker"), nullptr);
  EXPECT_NE(app.FindObject("Hero"), nullptr);
}

TEST_F(LoadingTest, ObjectsAreMadeAndFoundInFileOrder) {
  Scene& scene = LoadOnly({"scenes/Level1.json"});
  std::vector<SceneObject*> all;
  for (const auto& o : scene.Objects()) all.push_back(o.get());
  // Each object comes before its children and siblings keep their order in the file. Inactive
  // objects are listed too.
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Hero", "Hat", "Sidekick", "Ball", "Trail", "SecondBall", "Trail",
                                                  "Bumper", "InnerBall", "Trail", "Light", "Disabled"}));
  // Active objects with the tag, in that order (the second ball is inactive).
  EXPECT_EQ(Names(app.FindObjectsWithTag("Ball")),
            (std::vector<std::string>{"Hat", "Ball", "Trail", "InnerBall", "Trail"}));
}

TEST_F(LoadingTest, BackgroundLoadsFinishOnTheMainThreadInRequestOrder) {
  UseAssetFolder(app, FixtureDir("good"));
  std::vector<std::string> loaded;
  auto sub =
      app.Scenes().SceneLoaded().Subscribe([&](const SceneLoadedEvent& e) { loaded.push_back(e.scene->Name()); });
  // Requested in the opposite order to their place in the build, so the order seen below can only
  // come from the requests.
  auto first = app.Scenes().LoadSceneAsync("Level2", LoadSceneMode::Additive);
  auto second = app.Scenes().LoadSceneAsync("Level1", LoadSceneMode::Additive);
  // The file may already be read by now, but no object is made and nothing is marked done until a
  // frame runs.
  EXPECT_FALSE(first->isDone);
  EXPECT_EQ(app.FindObject("Level2Marker"), nullptr);
  // A single frame has to finish both loads.
  app.Frame(kFrame);
  ASSERT_TRUE(first->isDone && second->isDone);
  EXPECT_FALSE(first->failed) << first->error;
  EXPECT_FALSE(second->failed) << second->error;
  EXPECT_EQ(loaded, (std::vector<std::string>{"Level2", "Level1"}));
  EXPECT_FLOAT_EQ(Only<Target>("Level2Marker").speedAtAwake, 2.0f);
  EXPECT_EQ(Only<Everything>("Hero").target.Get(), &Only<Target>("Sidekick"));
  sub.Dispose();
}

// Folders given to LoadAll are relative to resources, whereas Load takes the path from the assets
// folder, as in "resources/configs/a_main.json". Both share one cache.
TEST_F(LoadingTest, ResourcesLoadEveryAssetOfAClassInPathOrderOnce) {
  auto& resources = Resources::Of(app);
  std::vector<TestConfig*> configs = resources.LoadAll<TestConfig>("configs");
  ASSERT_EQ(configs.size(), 3u);
  EXPECT_EQ(configs[0]->title, "Main");
  EXPECT_EQ(configs[1]->title, "Extra");
  EXPECT_EQ(configs[2]->title, "More");
  std::vector<DataAsset*> all = resources.LoadAll<DataAsset>("configs");
  // Asking for the base class also returns the OtherConfig. It stands third because subfolders
  // take part in the path order: "sub/c_other.json" sorts before "z_more.json".
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[2]->AssetPath(), "resources/configs/sub/c_other.json");
  // The lists hold pointers, so equality means the same instances and not equal copies.
  EXPECT_EQ(resources.LoadAll<TestConfig>("configs"), configs);  // cached
  EXPECT_EQ(&resources.Load<TestConfig>("resources/configs/a_main.json"), configs[0]);
  // Still one after several requests for the same asset, so later ones were answered from the
  // cache.
  EXPECT_EQ(configs[0]->loadedCalls, 1);
  EXPECT_EQ(resources.LoadAll<OtherConfig>("configs").size(), 1u);
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(resources.LoadAll<TestConfig>("nothing-here").empty());
  try {
    resources.Load<OtherConfig>("resources/configs/z_more.json");
    ADD_FAILURE() << "loaded a TestConfig as an OtherConfig";
  } catch (const SceneLoadError& e) {
    EXPECT_STREQ(e.what(), "resources/configs/z_more.json: holds a TestConfig, not a OtherConfig");
  }
}

TEST_F(LoadingTest, ResourcesSkipBrokenAssetsAndLogThem) {
  Resources::Of(app).SetAssetDir(FixtureDir("broken"));
  std::vector<TestConfig*> configs = Resources::Of(app).LoadAll<TestConfig>("mixed");
  // One bad file must not cost the game the sound ones, so LoadAll logs and goes on where Load
  // would throw.
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0]->title, "Ok");
  EXPECT_EQ(
      app.GetLog().Count(LogLevel::Error, "resources/mixed/b_bad.json: /lives: expected a whole number, got a string"),
      1u);
  // The second error is for the asset of unknown type. An asset that is sound but of another class
  // is passed over without one.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 2u);
}

// Validation reads the whole build yet must leave the application without a loaded scene or a
// component from it.
TEST_F(LoadingTest, ValidatingASoundBuildFindsNothingAndRunsNothing) {
  EXPECT_EQ(ValidateBuild(app, FixtureDir("good")), std::vector<LoadProblem>{});
  EXPECT_TRUE(app.Scenes().LoadedScenes().empty());
  EXPECT_EQ(app.FindObjectsOfType<Target>(true).size(), 0u);
}

// A designer may keep templates and data assets in shared folders linked into the assets
// folder: the game reads them through the link, and so does the check.
TEST_F(LoadingTest, ValidatingFollowsLinkedTemplateAndAssetFolders) {
  testing_support::TempDir dir;
  const std::filesystem::path good = FixtureDir("good");
  std::filesystem::copy(good / "build.json", dir.Path() / "build.json");
  // Copies the files directly in the folder and does not descend into subfolders, which is what
  // copy does without options.
  std::filesystem::copy(good / "scenes", dir.Path() / "scenes");
  // Only templates and resources are links. A check that walked the folders without following them
  // would miss these files.
  std::filesystem::create_directory_symlink(good / "templates", dir.Path() / "templates");
  std::filesystem::create_directory_symlink(good / "resources", dir.Path() / "resources");
  // Compared as text so that a failure prints the problems themselves.
  std::vector<std::string> problems;
  for (const auto& p : ValidateBuild(app, dir.Path())) problems.push_back(p.ToString());
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(LoadingTest, ValidatingABrokenBuildListsEveryProblemOnce) {
  const std::vector<LoadProblem> problems = ValidateBuild(app, FixtureDir("broken"));
  std::vector<std::string> lines;
  for (const auto& p : problems) lines.push_back(p.ToString());
  // Counts the lines with the given start; exactly one means that the problem is neither missed
  // nor repeated, even if several scenes use the same file.
  auto has = [&](const std::string& start) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(has("build.json: /scenes/1: no scene file 'scenes/Missing.json'"), 1);
  EXPECT_EQ(has("scenes/wrong_type.json: /objects/3/components/0/speed: expected a number"), 1);
  EXPECT_EQ(has("scenes/fresh_then_fail.json: /objects/2/components/0/target: object 'plain' has no Target"), 1);
  EXPECT_EQ(has("templates/BadSetting.json: /components/0/speed: expected a number, got true"), 1);
  // Each file of the cycle gets its own entry, because each is also checked as a starting point.
  EXPECT_EQ(has("templates/CycleA.json: /children/0/template: template cycle"), 1);
  EXPECT_EQ(has("templates/CycleB.json: /children/0/template: template cycle"), 1);
  EXPECT_EQ(has("resources/mixed/b_bad.json: /lives: expected a whole number"), 1);
  EXPECT_EQ(has("resources/mixed/d_unknown.json: /type: unknown data asset type 'NoSuchConfig'"), 1);
  // Equals the number of problems checked above, so any further problem fails the test and is
  // printed.
  EXPECT_EQ(lines.size(), 8u) << SceneLoadError(problems).what();
  EXPECT_TRUE(app.Scenes().LoadedScenes().empty());
}

}  // namespace
