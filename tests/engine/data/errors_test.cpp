// Broken files give clear problems (file, JSON path, what was expected), never a crash,
// and a failed load leaves the game as it was.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/scene_document.h"
#include "tests/engine/data/test_types.h"
#include "tests/support/temp_dir.h"

using namespace data_test;
using testing_support::kFrame;

namespace {

// Gives two views of the same failure: LoadError goes through the scene manager and returns the
// joined text, while Problems uses a source of its own and returns the separate entries.
class BrokenFilesTest : public DataTest {
 protected:
  BrokenFilesTest() : DataTest("broken") {}

  // Loads one scene file through the scene manager; the load's error text.
  std::string LoadError(const std::string& path) {
    // Makes the file the only build entry, so index 0 is the one to load. The name is the file's
    // stem: "scenes/bad_json.json" becomes "bad_json".
    app.Scenes().SetBuild({{path, std::filesystem::path(path).stem().string()}});
    auto op = app.Scenes().LoadScene(0);
    // The load ends during a frame, so the result can be read only after this one.
    app.Frame(kFrame);
    EXPECT_TRUE(op->isDone);
    // These are EXPECT checks because the ASSERT forms return without a value and cannot be used
    // in a function that returns a string.
    EXPECT_TRUE(op->failed) << path << " loaded without a problem";
    return op->error;
  }

  // The problems of one scene file, read and built directly.
  std::vector<LoadProblem> Problems(const std::string& path) {
    JsonSceneSource source(app);
    try {
      // Reading and building both sit inside the try: some problems show in the file itself,
      // others, such as a reference to an object without the wanted component, only once objects
      // exist.
      auto prepared = source.Prepare(path);
      // A local scene, so whatever was built before an exception goes away with it when the stack
      // unwinds.
      Scene scratch(app, "Scratch", path, -1);
      source.Build(*prepared, scratch);
    } catch (const SceneLoadError& e) {
      return e.Problems();
    }
    // An empty list means that the file loaded, which makes the callers' comparisons fail rather
    // than pass unnoticed.
    return {};
  }
};

// One broken scene and the problem it must give. The path is a JSON pointer into the file that
// holds the problem, and is empty when the problem concerns the file as a whole.
struct BrokenCase {
  const char* scene;
  const char* file;  // where the problem is (the scene itself when null)
  const char* path;
  const char* message;  // the start of the message
};

// In a JSON pointer "~1" stands for a slash and "~0" for a tilde, so "/objects/0/pos~1iti~0on"
// points at the key "pos/iti~on" that the message names. Where a second file is given, the scene
// only uses a template and the problem must be reported against that template, with a path that
// starts at the template's root.
const BrokenCase kBrokenCases[] = {
    {"scenes/bad_json.json", nullptr, "", "line 3, column 16: invalid JSON: syntax error"},
    {"scenes/not_a_scene.json", nullptr, "", "expected a scene {\"objects\": [...]}, got a list"},
    {"scenes/Nope.json", nullptr, "", "cannot read the scene file: no such file"},
    {"scenes/unknown_type.json", nullptr, "/objects/0/components/0/type",
     "unknown component type 'Targte' (did you mean 'Target'?)"},
    {"scenes/unknown_setting.json", nullptr, "/objects/0/components/0/sped",
     "unknown Target setting 'sped' (did you mean 'speed'?); expected one of: speed, follow"},
    {"scenes/wrong_type.json", nullptr, "/objects/3/components/0/speed", "expected a number, got a string"},
    {"scenes/dangling_ref.json", nullptr, "/objects/0/components/0/follow/ref",
     "no object with id 'nobody' in this file"},
    {"scenes/missing_template.json", nullptr, "/objects/0/template",
     "no template file 'templates/Nope.json' (no such file)"},
    {"scenes/duplicate_id.json", nullptr, "/objects/1/id", "duplicate id 'a' (first used at /objects/0)"},
    {"scenes/template_cycle.json", "templates/CycleA.json", "/children/0/template",
     "template cycle: templates/CycleA.json -> templates/CycleB.json -> templates/CycleA.json"},
    {"scenes/escape_path.json", nullptr, "/objects/0/template",
     "'../good/templates/Ball.json' leaves the assets folder"},
    {"scenes/absolute_path.json", nullptr, "/objects/0/components/0/prefab/template",
     "'/etc/passwd' is an absolute path"},
    {"scenes/bad_enum.json", nullptr, "/objects/0/components/0/lane",
     "expected one of Left, Middle, Right, got 'Center'"},
    {"scenes/short_vector.json", nullptr, "/objects/0/position",
     "expected a list of 3 numbers [x, y, z], got a list of 2"},
    {"scenes/bad_layer.json", nullptr, "/objects/0/children/0/layer", "expected a layer number from 0 to 31, got 32"},
    {"scenes/layer_as_text.json", nullptr, "/objects/0/layer", "expected a layer number from 0 to 31, got a string"},
    {"scenes/bad_layer_mask.json", nullptr, "/objects/0/components/0/hits/1",
     "expected a layer number from 0 to 31, got -1"},
    {"scenes/layer_mask_as_number.json", nullptr, "/objects/0/components/0/hits",
     "expected a list of layer numbers from 0 to 31, like [0, 8], got a number"},
    {"scenes/not_whole.json", nullptr, "/objects/0/components/0/count", "expected a whole number, got 2.5"},
    {"scenes/bad_colour.json", nullptr, "/objects/0/components/0/tint", "expected a colour [r, g, b, a]"},
    {"scenes/bad_list_item.json", nullptr, "/objects/0/components/0/steps/1", "expected a whole number, got a string"},
    {"scenes/bad_record.json", nullptr, "/objects/0/components/0/spring/stifness",
     "unknown setting 'stifness' (did you mean 'stiffness'?)"},
    {"scenes/bad_stored_record.json", nullptr, "/objects/0/components/0/score/points",
     "expected a number, got a string"},
    {"scenes/wrong_component_ref.json", nullptr, "/objects/1/components/0/target",
     "object 'plain' has no Target component"},
    {"scenes/missing_named_component.json", nullptr, "/objects/1/components/0/scorer/ref",
     "object 'plain' has no BonusScorer component"},
    {"scenes/bad_event_operation.json", nullptr, "/objects/1/components/0/onHit/0/operation",
     "unknown Target operation 'Explode'; expected one of: Stop, Add"},
    {"scenes/event_argument_missing.json", nullptr, "/objects/1/components/0/onHit/0/operation",
     "operation 'Add' of Target takes an argument of type int, but this event passes none"},
    {"scenes/event_argument_wrong.json", nullptr, "/objects/1/components/0/onHit/0/argument",
     "expected a whole number, got a string"},
    {"scenes/bad_override.json", nullptr, "/objects/0/overrides/Scorer",
     "the root of 'templates/Fresh.json' has no Scorer component"},
    {"scenes/broken_template_use.json", "templates/BadSetting.json", "/components/0/speed",
     "expected a number, got true"},
    {"scenes/missing_asset.json", nullptr, "/objects/0/components/0/config/asset",
     "no data asset file 'resources/nope.json' (no such file)"},
    {"scenes/asset_wrong_class.json", nullptr, "/objects/0/components/0/config/asset",
     "'resources/mixed/c_other.json' holds a OtherConfig, not a TestConfig"},
    {"scenes/persistent_child.json", nullptr, "/objects/0/children/0/persistent",
     "only top-level objects of a scene can be persistent"},
    {"scenes/misspelt_key.json", nullptr, "/objects/0/posiiton",
     "unknown object key 'posiiton' (did you mean 'position'?)"},
    {"scenes/key_with_slash.json", nullptr, "/objects/0/pos~1iti~0on", "unknown object key 'pos/iti~on'"},
    {"scenes/data_asset_as_component.json", nullptr, "/objects/0/components/0/type",
     "'TestConfig' is a data asset type, not a component"},
};

// Runs each case through both views. The cases share one application, so a load that left
// something behind would show in the checks after the loop.
TEST_F(BrokenFilesTest, EachBrokenFileNamesFilePathAndWhatWasExpected) {
  for (const BrokenCase& c : kBrokenCases) {
    SCOPED_TRACE(c.scene);
    const std::string file = c.file ? c.file : c.scene;
    // An empty path drops out together with its colon: not_a_scene gives "scenes/not_a_scene.json:
    // expected a scene ...", while bad_layer gives "scenes/bad_layer.json:
    // /objects/0/children/0/layer: expected a layer number ...".
    const std::string expected = file + ": " + (*c.path ? std::string(c.path) + ": " : "") + c.message;
    const std::string error = LoadError(c.scene);
    // Searches rather than compares, since the table may hold only the start of a message and the
    // text may have further lines.
    EXPECT_NE(error.find(expected), std::string::npos)
        << "expected a line starting\n  " << expected << "\ngot\n  " << error;
    // The same problem is in the error's list, with its parts apart.
    const std::vector<LoadProblem> problems = Problems(c.scene);
    // File and path must match exactly; rfind with position 0 equal to 0 means that the message
    // begins with the expected text.
    const bool listed = std::any_of(problems.begin(), problems.end(), [&](const LoadProblem& p) {
      return p.file == file && p.path == c.path && p.message.rfind(c.message, 0) == 0;
    });
    EXPECT_TRUE(listed);
  }
  // Nothing of the broken files was left in any scene.
  EXPECT_TRUE(app.Scenes().LoadedScenes().empty());
  // Persistent objects live in a scene of their own, which LoadedScenes does not cover here, so it
  // is checked separately.
  EXPECT_TRUE(app.Scenes().PersistentScene().Objects().empty());
}

TEST_F(BrokenFilesTest, EveryProblemOfAFileIsReportedEachOnItsOwnLine) {
  // Whole lists are compared, so the order and number of the problems count as well as their text.
  // One bad value must not stop the reading: the third problem is in a child of the second object.
  const std::vector<LoadProblem> expected{
      {"scenes/many_problems.json", "/objects/0/active", "expected true or false, got a string"},
      {"scenes/many_problems.json", "/objects/0/components/0/speed", "expected a number, got a string"},
      {"scenes/many_problems.json", "/objects/1/children/0/tag", "expected a string, got a number"},
  };
  EXPECT_EQ(Problems("scenes/many_problems.json"), expected);
  // The text is the same list, one "file: path: message" line per problem, joined by line breaks
  // with none at the end.
  EXPECT_EQ(LoadError("scenes/many_problems.json"),
            "scenes/many_problems.json: /objects/0/active: expected true or false, got a string\n"
            "scenes/many_problems.json: /objects/0/components/0/speed: expected a number, got a string\n"
            "scenes/many_problems.json: /objects/1/children/0/tag: expected a string, got a number");
}

// Takes an open scene through three failures: one while building, one while reading in the
// background and one for an index outside the build. After the first two, the same scene and the
// same Keeper object must still be there.
TEST_F(BrokenFilesTest, FailedLoadLeavesTheOpenSceneAndNoHalfBuiltTemplate) {
  app.Scenes().SetBuild({{"scenes/persistent_child.json", "unused"}});  // replaced below
  SceneObject& keeper = app.Scenes().CreateScene("Open").CreateObject("Keeper");
  Target& keeperTarget = keeper.AddComponent<Target>();
  int unloaded = 0;
  // Counts unloads, because a load that closed the open scene before it knew the new one was sound
  // would lose the player's game.
  auto sub = app.Scenes().SceneUnloaded().Subscribe([&](Scene*) { ++unloaded; });

  // Fails while building (the wrong component reference is found once objects exist),
  // after the Fresh template has been built for it.
  const std::string error = LoadError("scenes/fresh_then_fail.json");
  EXPECT_NE(error.find("object 'plain' has no Target component"), std::string::npos) << error;
  // A template built on behalf of a load that then fails must be dropped again, so neither this
  // one nor any other remains in the cache.
  EXPECT_FALSE(Resources::Of(app).IsTemplateLoaded("templates/Fresh.json"));
  EXPECT_EQ(Resources::Of(app).TemplateCount(), 0u);
  ASSERT_EQ(app.Scenes().LoadedScenes().size(), 1u);
  EXPECT_EQ(app.Scenes().LoadedScenes()[0]->Name(), "Open");
  // Comparing addresses shows that the object was kept, not removed and made again.
  EXPECT_EQ(app.FindObject("Keeper"), &keeper);
  EXPECT_TRUE(keeperTarget.IsActiveAndEnabled());
  // These objects belong to the failed load; finding either would mean that a half-built scene
  // stayed behind.
  EXPECT_EQ(app.FindObject("Plain"), nullptr);
  EXPECT_EQ(app.FindObject("Fresh"), nullptr);
  EXPECT_EQ(unloaded, 0);
  EXPECT_GE(app.GetLog().Count(LogLevel::Error), 1u);

  // A background load that fails while reading leaves it as well, and says so when the scene
  // would have been built; a request for no build scene says so at once.
  std::vector<SceneLoadFailedEvent> failures;
  auto failedSub =
      app.Scenes().SceneLoadFailed().Subscribe([&](const SceneLoadFailedEvent& e) { failures.push_back(e); });
  app.Scenes().SetBuild({{"scenes/wrong_type.json", "wrong_type"}});
  auto op = app.Scenes().LoadSceneAsync(0);
  // For a valid index the call itself announces nothing, even though the file is broken; the event
  // comes during the frames that follow.
  EXPECT_TRUE(failures.empty());
  app.RunFrames(3);
  EXPECT_TRUE(op->isDone && op->failed);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].buildIndex, 0);
  EXPECT_EQ(failures[0].error, op->error);
  EXPECT_EQ(app.Scenes().LoadedScenes().size(), 1u);
  EXPECT_EQ(app.FindObject("Keeper"), &keeper);
  EXPECT_EQ(unloaded, 0);
  // The build has one entry, so index 5 names no scene. The event is raised inside the call,
  // without a frame, and carries -1 instead of the requested index.
  auto missing = app.Scenes().LoadSceneAsync(5);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[1].buildIndex, -1);
  EXPECT_EQ(failures[1].error, missing->error);
  failedSub.Dispose();
  sub.Dispose();
}

TEST_F(BrokenFilesTest, ATemplateThatFailsIsNotCachedAndFailsAgainFromCode) {
  // Unlike the failures above, these calls come straight from code with no scene load around them,
  // so the problem reaches the caller as an exception.
  EXPECT_THROW(Resources::Of(app).Template("templates/BadSetting.json"), SceneLoadError);
  EXPECT_FALSE(Resources::Of(app).IsTemplateLoaded("templates/BadSetting.json"));
  try {
    // Caught by hand because the message is checked too; ADD_FAILURE covers the case where nothing
    // is thrown. Starting from CycleB shows that the cycle is found from either end.
    Resources::Of(app).Template("templates/CycleB.json");
    ADD_FAILURE() << "a template cycle loaded";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("template cycle"), std::string::npos) << e.what();
  }
  // The rule that paths stay inside the assets folder holds for calls from code as it does for
  // paths written in files.
  EXPECT_THROW(Resources::Of(app).Template("../good/templates/Ball.json"), SceneLoadError);
  EXPECT_THROW(Resources::Of(app).LoadAsset("/etc/hostname"), SceneLoadError);
  EXPECT_EQ(Resources::Of(app).TemplateCount(), 0u);
}

// A file whose JSON cannot be read, or whose number cannot be held, in a scene, a template it
// uses or a data asset it names.
struct BadJsonCase {
  const char* name;
  const char* file;  // the broken file; a scene file uses it when it is not the scene
  std::string text;
  LoadProblem expected;
};

// Lines and columns count from 1, and the column is that of the number's first character, sign
// included: in "\"lives\": -1e309" the minus is column 10. Columns count bytes, not characters: in
// the UTF-8 case the two-byte letter takes columns 14 and 15, so the bad byte is at 16. Truncated
// text is reported one past its last character. A number beyond a double, such as 1e309, is
// reported with its place in the text; one that a double holds but the setting cannot, such as
// 3000000000 for an int, is reported by its JSON path alone.
const BadJsonCase kBadJsonCases[] = {
    {"too large",
     "scenes/S.json",
     "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"ratio\": 1e309}]}\n]}",
     {"scenes/S.json", "/objects/0/components/0/ratio",
      "line 2, column 64: the number 1e309 is too large (numbers reach about 1.8e308)"}},
    {"too large negative in a list",
     "scenes/S.json",
     "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Everything\", \"steps\": [1, -1e309]}]}]}",
     {"scenes/S.json", "/objects/0/components/0/steps/1",
      "line 2, column 53: the number -1e309 is too large (numbers reach about 1.8e308)"}},
    {"truncated",
     "scenes/S.json",
     "{\"objects\": [\n  {\"name\": \"A\",",
     {"scenes/S.json", "",
      "line 2, column 16: invalid JSON: syntax error while parsing object key - unexpected end of input; expected "
      "string literal"}},
    {"bad UTF-8 byte",
     "scenes/S.json",
     "{\"objects\": [\n  {\"name\": \"A\xc3\xa9\xff\"}]}",
     {"scenes/S.json", "",
      "line 2, column 16: invalid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last "
      "read: '\"A\xc3\xa9\\xFF'"}},
    {"too large for an int setting",
     "scenes/S.json",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"count\": 3000000000}]}]}",
     {"scenes/S.json", "/objects/0/components/0/count",
      "expected a whole number from -2147483648 to 2147483647, got 3000000000"}},
    {"too large for an int of a record",
     "scenes/S.json",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"spring\": {\"coils\": "
     "2147483648.0}}]}]}",
     {"scenes/S.json", "/objects/0/components/0/spring/coils",
      "expected a whole number from -2147483648 to 2147483647, got 2147483648.0"}},
    {"too large for a position",
     "scenes/S.json",
     "{\"objects\": [{\"name\": \"A\", \"position\": [0, 1e300, 0]}]}",
     {"scenes/S.json", "/objects/0/position/1", "expected a number, got 1e+300, which is too large"}},
    {"too large in a template",
     "templates/T.json",
     "{\"name\": \"T\", \"components\": [{\"type\": \"Target\", \"speed\": 1e400}]}",
     {"templates/T.json", "/components/0/speed",
      "line 1, column 58: the number 1e400 is too large (numbers reach about 1.8e308)"}},
    {"too large in a data asset",
     "resources/c.json",
     "{\"type\": \"TestConfig\",\n\"lives\": -1e309}",
     {"resources/c.json", "/lives", "line 2, column 10: the number -1e309 is too large (numbers reach about 1.8e308)"}},
};

// Each case gets a folder of its own, while the application and its open scene are shared, so the
// checks at the end of the loop also show that earlier failures left nothing behind.
TEST_F(BrokenFilesTest, JsonThatCannotBeReadIsOneProblemWithFilePathAndPlace) {
  SceneObject& keeper = app.Scenes().CreateScene("Open").CreateObject("Keeper");
  for (const BadJsonCase& c : kBadJsonCases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    auto write = [&](const std::string& file, const std::string& text) {
      // A new temporary folder has no scenes, templates or resources folder, and an output stream
      // does not create missing parents.
      std::filesystem::create_directories((dir.Path() / file).parent_path());
      // Binary mode keeps the bytes and line ends as written, on which the expected columns
      // depend. The stream is a temporary, so the file is closed at the end of the statement and
      // complete before it is read.
      std::ofstream(dir.Path() / file, std::ios::binary) << text;
    };
    write(c.file, c.text);
    // When the broken file is a template or a data asset, a sound scene is written that leads to
    // it. Otherwise the scene is itself the broken file and is already written.
    if (std::string(c.file) == "templates/T.json") {
      write("scenes/S.json", R"({"objects": [{"template": "templates/T.json"}]})");
    } else if (std::string(c.file) == "resources/c.json") {
      write(
          "scenes/S.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Everything", "config": {"asset": "resources/c.json"}}]}]})");
    }
    Resources::Of(app).SetAssetDir(dir.Path());
    // Problems makes its own source, but LoadError and the background load go through the scene
    // manager, which gets a new source for each folder.
    app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
    const std::vector<LoadProblem> problems = Problems("scenes/S.json");
    // Exactly one problem is allowed: an unreadable value must not bring a second complaint about
    // the setting it was meant for.
    EXPECT_EQ(problems, std::vector<LoadProblem>{c.expected})
        << problems.size() << " problems, the first: " << (problems.empty() ? "" : problems[0].ToString());
    EXPECT_EQ(LoadError("scenes/S.json"), c.expected.ToString());
    // A background load fails the same way; the open scene stays as it was.
    auto op = app.Scenes().LoadSceneAsync(0);
    app.RunFrames(3);
    EXPECT_TRUE(op->isDone && op->failed);
    EXPECT_EQ(op->error, c.expected.ToString());
    // Stops the test here if the count is wrong, since the next check reads the first scene.
    ASSERT_EQ(app.Scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(app.Scenes().LoadedScenes()[0]->Name(), "Open");
    EXPECT_EQ(app.FindObject("Keeper"), &keeper);
    // The scene texts name their object "A", so finding one would mean that part of a failed scene
    // was kept.
    EXPECT_EQ(app.FindObject("A"), nullptr);
  }
}

// Reading nested objects by recursion uses stack for each level, so the depth has to be limited
// before the file can use it up.
TEST_F(BrokenFilesTest, ObjectsNestedTooDeepAreRefusedWithoutExhaustingTheStack) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "scenes");
  std::string text;
  // Builds 5000 objects, each the only child of the one before, far beyond the limit of 200. The
  // innermost has an empty child list, so the JSON is well formed and the depth is its only fault.
  for (int i = 0; i < 5000; ++i) text += "{\"children\": [";
  for (int i = 0; i < 5000; ++i) text += "]}";
  std::ofstream(dir.Path() / "scenes/Deep.json") << "{\"objects\": [" << text << "]}";
  Resources::Of(app).SetAssetDir(dir.Path());
  app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
  const std::string error = LoadError("scenes/Deep.json");
  // The text is cut to 300 characters so that a failure does not print a huge message.
  EXPECT_NE(error.find("objects are nested more than 200 deep"), std::string::npos) << error.substr(0, 300);
}

// Object keys are told apart by length and first letter before one comparison: every key
// is found at its place, and keys one letter off are not object keys.
TEST(ObjectKeysTest, EachKeyIsFoundAtItsPlaceAndNearMissesAreNot) {
  // The enum value must equal the key's index in kObjectKeys. A new key therefore has to go at the
  // same place in both, or a key would be read as its neighbour.
  for (size_t i = 0; i < kObjectKeys.size(); ++i) {
    ObjectKey found{};
    ASSERT_TRUE(FindObjectKey(kObjectKeys[i], found)) << kObjectKeys[i];
    EXPECT_EQ(static_cast<size_t>(found), i) << kObjectKeys[i];
  }
  // The misses differ from real keys by case, by a letter missing, added or changed. The empty key
  // has no first letter to look at, and the run of x has the length of real keys, such as
  // "position", but not their first letter.
  for (const char* miss :
       {"",         "i",         "Id",         "ix",        "tab",         "nam",     "Name",      "names",
        "lyer",     "layers",    "scaLe",      "activ",     "actives",     "positio", "rotationn", "childrem",
        "tamplate", "overridez", "componentz", "persisten", "persistence", "xxxxxxxx"}) {
    // Starts from a real key, so the check below can tell that a failed search left the result
    // untouched.
    ObjectKey found = ObjectKey::Overrides;
    EXPECT_FALSE(FindObjectKey(miss, found)) << miss;
    EXPECT_EQ(found, ObjectKey::Overrides) << miss << " changed the answer";
  }
}

}  // namespace
