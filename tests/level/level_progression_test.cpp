/*
 * Drives level progress from the first boot to the saved record, using the real application, a
 * SQLite store in a temporary directory and scenes built in code. A test chooses its scene list,
 * may write a LevelInfo record, and then boots scene 0, whose load service reads both and loads a
 * level in the background. Build and record therefore come before Boot, and frames must run before
 * a load shows. Outcomes are read from the recorded load and unload events, the stored record text
 * and the log. The later cases feed in records that cannot be used and scenes that throw while
 * being built.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>

#include "core/bus/orv_message_bus.h"
#include "core/prefs/orv_prefs.h"
#include "engine/core/application.h"
#include "engine/ui/text_label.h"
#include "level/events/ohc_level_events.h"
#include "level/services/ohc_level_info_service.h"
#include "level/services/ohc_level_load_service.h"
#include "level/services/ohc_level_load_status.h"
#include "level/views/ohc_level_load_notice_view.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::EventRecorder;
using testing_support::kFrame;

namespace {

// Exposes the service's protected parts to the tests.
class TestLoadService : public OhcLevelLoadService {
 public:
  using OhcLevelLoadService::isAllTutorialLevelScenes;
  using OhcLevelLoadService::LevelScenes;
};

// Member order counts: the store's directory outlives the application, and the recorders need the
// application in their constructors. They listen before a scene is loaded, so the first level's
// event is caught too.
class LevelProgressionTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  Application app{testing_support::QuietOptions()};
  EventRecorder<OhcLevelEvents::OnLoad> loads{app};
  EventRecorder<OhcLevelEvents::OnUnLoad> unloads{app};

  LevelProgressionTest() { app.SetPrefs(OpenSqlitePrefs(dir.File("prefs.sqlite"))); }

  // Builds scenes with these names; the first one holds the level load service.
  void UseBuild(const std::vector<std::string>& names) {
    // The first name is used without a check, so the list must not be empty.
    auto& source = testing_support::UseCodeBuild(app, names);
    source.Add("scenes/" + names[0] + ".json",
               [](Scene& s) { s.CreateObject("Services").AddComponent<TestLoadService>(); });
  }
  // Writes the text straight to the store, past the service and its checks, so a test can also
  // plant values that are out of range.
  void SaveRecord(int current, int fake) {
    OrvPrefs::SetString("LevelInfo", "{\"CurrentLevelIndex\":" + std::to_string(current) +
                                         ",\"FakeLevelIndex\":" + std::to_string(fake) + "}");
  }
  // Loads the start scene and lets the first level load in the background.
  void Boot() {
    // Scene 0 is the first name given to UseBuild, the one that holds the service. The load goes
    // on over several frames, so a test that looks sooner may find no level yet.
    app.Scenes().LoadScene(0);
    app.RunFrames(4);
  }
  // Usable only after Boot, and only with a start scene that holds a TestLoadService. Otherwise
  // the cast gives null, which is dereferenced here.
  TestLoadService& Service() { return *dynamic_cast<TestLoadService*>(OhcLevelLoadService::Instance()); }
  // An empty string means that no level has announced itself.
  std::string LoadedLevel() const { return loads.Count() ? loads.Last().LevelScene.Name : ""; }
  std::string Stored() const { return OrvPrefs::GetString("LevelInfo"); }
  // The kept copies of unreadable progress records, oldest first.
  std::vector<PrefEntry> CorruptCopies() const {
    std::vector<PrefEntry> out;
    // Keeps the order in which the store lists its entries; the test of the last ten copies
    // depends on it.
    for (auto& e : OrvPrefs::Store().List())
      if (e.key.starts_with(OhcLevelInfoService::kCorruptRecordPrefix)) out.push_back(e);
    return out;
  }
};

// Boot is build index 0 and no level, so the levels have build indexes 1 to 3. The number in each
// level's name equals its place in the level list, 0 to 2.
const std::vector<std::string> kBuild = {"Boot", "TutorialLevel0", "Level1", "Level2"};

TEST_F(LevelProgressionTest, FirstRunSavesAFreshRecordAndLoadsTheTutorial) {
  UseBuild(kBuild);
  Boot();
  const auto& scenes = Service().LevelScenes();
  ASSERT_EQ(scenes.size(), 3u);
  // The arguments are the tutorial flag, the build index, the number from the name, the name and
  // the path. Build index and level number differ by one here because of the start scene.
  EXPECT_EQ(scenes[0], OhcLevelScene(true, 1, 0, "TutorialLevel0", "scenes/TutorialLevel0.json"));
  EXPECT_EQ(scenes[1], OhcLevelScene(false, 2, 1, "Level1", "scenes/Level1.json"));
  EXPECT_EQ(scenes[2], OhcLevelScene(false, 3, 2, "Level2", "scenes/Level2.json"));
  EXPECT_EQ(Stored(), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  ASSERT_EQ(loads.Count(), 1u);  // the start scene is no level: only the tutorial announces itself
  EXPECT_EQ(LoadedLevel(), "TutorialLevel0");
  EXPECT_EQ(loads.Last().LevelScene.BuildIndex, 1);
  EXPECT_EQ(app.Scenes().LoadedScenes().back()->Name(), "TutorialLevel0");
}

// A starting record, and the record and level expected after a single advance.
struct AdvanceCase {
  int current, fake;
  std::string expectedRecord;
  std::string expectedLevel;
};

class AdvanceTest : public LevelProgressionTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(AdvanceTest, LoadNextLevelAdvancesSavesAndLoads) {
  const AdvanceCase& c = GetParam();
  UseBuild(kBuild);
  SaveRecord(c.current, c.fake);
  Boot();
  Service().LoadNextLevel();
  // Checked before more frames run: the record is saved within the call, while the level itself
  // arrives in the frames that follow.
  EXPECT_EQ(Stored(), c.expectedRecord);
  app.RunFrames(3);
  EXPECT_EQ(LoadedLevel(), c.expectedLevel);
  ASSERT_EQ(unloads.Count(), 1u);  // the level that was replaced
}

// The two wrapping cases start from the same index and differ in the count. It rises to 3 in one,
// which reaches the number of levels, and to 2 in the other, which does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvanceTest,
    ::testing::Values(
        // first pass: the tutorial is not skipped
        AdvanceCase{0, 0, R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})", "Level1"},
        // the index reaches the count and wraps; the player has gone around once, so the tutorial is skipped
        AdvanceCase{2, 2, R"({"CurrentLevelIndex":1,"FakeLevelIndex":3})", "Level1"},
        // wrapping during the first pass lands on the tutorial
        AdvanceCase{2, 1, R"({"CurrentLevelIndex":0,"FakeLevelIndex":2})", "TutorialLevel0"}));

TEST_F(LevelProgressionTest, RestartReloadsTheSameLevelWithoutSaving) {
  UseBuild(kBuild);
  // The index 2 picks the level. The count of 7 has no part in the choice.
  SaveRecord(2, 7);
  Boot();
  EXPECT_EQ(LoadedLevel(), "Level2");
  // With the key gone, a save made by the restart would show up as a new record.
  OrvPrefs::DeleteKey("LevelInfo");
  Service().RestartLevel();
  app.RunFrames(3);
  EXPECT_EQ(loads.Count(), 2u);
  EXPECT_EQ(LoadedLevel(), "Level2");
  EXPECT_FALSE(OrvPrefs::HasKey("LevelInfo"));
}

TEST_F(LevelProgressionTest, LoadLevelWithUnknownNumberLogsAndKeepsTheScene) {
  UseBuild(kBuild);
  Boot();
  // The build has levels 0 to 2, so 9 matches none. The count of one load event below is the one
  // from Boot.
  Service().LoadLevel(9);
  app.RunFrames(3);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error,
                               "Couldn't load level at index '9' because of not found in level scenes indexes"),
            1u);
  EXPECT_EQ(loads.Count(), 1u);
  EXPECT_EQ(app.Scenes().LoadedScenes().back()->Name(), "TutorialLevel0");
}

TEST_F(LevelProgressionTest, BuildWithoutLevelsLogsTheBuildSettingsError) {
  // Neither name counts as a level, so the list is empty and even the fresh index 0 finds nothing.
  UseBuild({"Boot", "Menu"});
  Boot();
  EXPECT_EQ(
      app.GetLog().Count(LogLevel::Error, "Couldn't load level at index '0' because of not found in build settings"),
      1u);
  EXPECT_TRUE(Service().isAllTutorialLevelScenes);  // also true for an empty list
  EXPECT_EQ(loads.Count(), 0u);
}

TEST_F(LevelProgressionTest, AllTutorialBuildRaisesOnceAroundTheList) {
  UseBuild({"Boot", "TutorialLevel0", "TutorialLevel1"});
  // The next step takes index 1 to 2, which wraps to 0, and the count to 3, past the two levels.
  // Tutorials are now to be skipped, but there is no other level to stop at, so the service
  // throws.
  SaveRecord(1, 2);
  Boot();
  EXPECT_TRUE(Service().isAllTutorialLevelScenes);
  try {
    Service().LoadNextLevel();
    // Makes the test fail if the call returns without throwing.
    FAIL() << "expected the all-tutorial error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "All levels is tutorial and you're trying to skip.");
  }
  EXPECT_EQ(Stored(), R"({"CurrentLevelIndex":1,"FakeLevelIndex":2})");  // nothing saved
  app.RunFrames(3);
  EXPECT_EQ(loads.Count(), 1u);  // and nothing loaded
}

TEST_F(LevelProgressionTest, DiscoveryMatchesNamesByPrefixAndTrailingDigits) {
  // "Level" has no number and "Level3a" does not end in one, so both are left out. "BonusLevel7"
  // counts as an ordinary level although its name does not begin with "Level".
  UseBuild({"Boot", "TutorialLevel12", "Level", "Level3a", "BonusLevel7", "Level5"});
  // The saved index is matched with the number in the name, not with the place in the list: 5
  // finds Level5, the third entry.
  SaveRecord(5, 0);
  Boot();
  const auto& scenes = Service().LevelScenes();
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0], OhcLevelScene(true, 1, 12, "TutorialLevel12", "scenes/TutorialLevel12.json"));
  EXPECT_EQ(scenes[1], OhcLevelScene(false, 4, 7, "BonusLevel7", "scenes/BonusLevel7.json"));
  EXPECT_EQ(scenes[2].LevelIndex, 5);
  EXPECT_EQ(LoadedLevel(), "Level5");
}

TEST_F(LevelProgressionTest, UnreadableRecordIsKeptAsideAndProgressStartsAgain) {
  UseBuild(kBuild);
  OrvPrefs::SetString("LevelInfo", "{not json");
  // A neighbouring record, there to show that starting again replaces the progress record alone.
  OrvPrefs::SetString("UserInfo", "{\"kept\":1}");
  Boot();
  ASSERT_EQ(CorruptCopies().size(), 1u);
  EXPECT_EQ(CorruptCopies()[0].value, "{not json");
  EXPECT_EQ(Stored(), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  EXPECT_EQ(OrvPrefs::GetString("UserInfo"), "{\"kept\":1}");
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 1u);
  EXPECT_EQ(LoadedLevel(), "TutorialLevel0");
}

TEST_F(LevelProgressionTest, SavedLevelMissingFromTheBuildIsBroughtBackIntoRange) {
  UseBuild(kBuild);
  // No level has number 7, so the index goes back to 0 while the count of 40 is kept. The tutorial
  // loads despite the high count, as skipping belongs to advancing and not to this repair.
  SaveRecord(7, 40);
  Boot();
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning), 1u);
  EXPECT_EQ(Stored(), R"({"CurrentLevelIndex":0,"FakeLevelIndex":40})");
  EXPECT_EQ(LoadedLevel(), "TutorialLevel0");
}

TEST_F(LevelProgressionTest, ProgressSurvivesAReopenedStore) {
  UseBuild(kBuild);
  Boot();
  Service().LoadNextLevel();
  // Opens the same file as a new store, so that the record is read back from disk.
  app.SetPrefs(OpenSqlitePrefs(dir.File("prefs.sqlite")));
  EXPECT_EQ(Stored(), R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
}

// Stored progress the game could never have written: each is kept aside as it was (kind and
// value), an error is logged, and play starts from a fresh record.
struct BadRecordCase {
  const char* name;
  PrefKind kind;
  std::string value;
};

class BadRecordTest : public LevelProgressionTest, public ::testing::WithParamInterface<BadRecordCase> {};

TEST_P(BadRecordTest, IsKeptAsideAndPlayStartsAgain) {
  const BadRecordCase& c = GetParam();
  UseBuild(kBuild);
  // Each value goes in through the setter of its own kind, so that an Int or Float case really
  // puts a number, not text, under the key.
  switch (c.kind) {
    case PrefKind::String:
      OrvPrefs::SetString("LevelInfo", c.value);
      break;
    case PrefKind::Int:
      OrvPrefs::SetInt("LevelInfo", std::stoi(c.value));
      break;
    case PrefKind::Float:
      OrvPrefs::SetFloat("LevelInfo", std::stof(c.value));
      break;
  }
  Boot();
  const auto copies = CorruptCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].kind, c.kind);
  // Numbers are compared as text too. 2.5 has an exact float form, so it comes back unchanged.
  EXPECT_EQ(copies[0].value, c.value);
  EXPECT_EQ(Stored(), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 1u);
  EXPECT_EQ(LoadedLevel(), "TutorialLevel0");
}

// 4294967301 is 2 to the power 32 plus 5, which would pass as 5 if cut to 32 bits, and -2147483649
// is one below the smallest int. "[1,2]" is valid JSON but no object, so parsing alone is not
// enough to accept a record.
INSTANTIATE_TEST_SUITE_P(
    Values, BadRecordTest,
    ::testing::Values(
        BadRecordCase{"BeyondInt", PrefKind::String, R"({"CurrentLevelIndex":1,"FakeLevelIndex":4294967301})"},
        BadRecordCase{"BelowInt", PrefKind::String, R"({"CurrentLevelIndex":-2147483649})"},
        BadRecordCase{"Huge", PrefKind::String, R"({"CurrentLevelIndex":1,"FakeLevelIndex":1e300})"},
        BadRecordCase{"Fraction", PrefKind::String, R"({"CurrentLevelIndex":2.5})"},
        BadRecordCase{"Bool", PrefKind::String, R"({"CurrentLevelIndex":true})"},
        BadRecordCase{"Text", PrefKind::String, R"({"CurrentLevelIndex":"1"})"},
        BadRecordCase{"NegativeLevel", PrefKind::String, R"({"CurrentLevelIndex":-1,"FakeLevelIndex":0})"},
        BadRecordCase{"NegativeCount", PrefKind::String, R"({"CurrentLevelIndex":1,"FakeLevelIndex":-3})"},
        BadRecordCase{"NotAnObject", PrefKind::String, "[1,2]"}, BadRecordCase{"BareInteger", PrefKind::Int, "5"},
        BadRecordCase{"BareNumber", PrefKind::Float, "2.5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelProgressionTest, EachBadRecordIsKeptUpToTheLastTen) {
  UseBuild(kBuild);
  Boot();
  auto* info = OhcLevelInfoService::Instance();
  for (int i = 1; i <= 12; ++i) {
    OrvPrefs::SetString("LevelInfo", "{bad " + std::to_string(i));
    // Makes the service read the store again. Without it, each pass would just overwrite the bad
    // text of the one before.
    info->Construct({});
  }
  std::vector<std::string> kept;
  for (const auto& e : CorruptCopies()) kept.push_back(e.value);
  std::vector<std::string> expected;
  // Twelve bad records with room for ten: the first two are dropped, and 3 to 12 remain in order.
  for (int i = 3; i <= 12; ++i) expected.push_back("{bad " + std::to_string(i));
  EXPECT_EQ(kept, expected);
}

TEST_F(LevelProgressionTest, AdvancingFromTheLargestCountKeepsIt) {
  UseBuild(kBuild);
  // One more would overflow the int. The count stays where it is while the index still moves from
  // 1 to 2.
  SaveRecord(1, std::numeric_limits<int>::max());
  Boot();
  Service().LoadNextLevel();
  EXPECT_EQ(Stored(), R"({"CurrentLevelIndex":2,"FakeLevelIndex":2147483647})");
  app.RunFrames(4);
  EXPECT_EQ(LoadedLevel(), "Level2");
}

// The set is sorted by name. The log check looks for its first entry, which in these cases is also
// the level tried first.
struct BrokenLevelsCase {
  const char* name;
  std::set<std::string> broken;  // scenes whose build fails
  int current, fake;
  std::string expectedLevel;  // empty: none loads
  std::string expectedRecord;
  std::string expectedNotice;
};

class BrokenLevelsTest : public LevelProgressionTest, public ::testing::WithParamInterface<BrokenLevelsCase> {};

// A level scene that cannot be built is logged and passed over to the next level that loads,
// the record following as for the next button; when none loads, the record is put back.
TEST_P(BrokenLevelsTest, ALevelThatFailsToLoadIsPassedOver) {
  const BrokenLevelsCase& c = GetParam();
  // There is no tutorial in this build, so wrapping lands on Level0 whatever the count is.
  const std::vector<std::string> build = {"Boot", "Level0", "Level1", "Level2"};
  auto& source = testing_support::UseCodeBuild(app, build);
  source.Add("scenes/Boot.json", [](Scene& s) {
    s.CreateObject("Services").AddComponent<TestLoadService>();
    SceneObject& notice = s.CreateObject("LoadNotice");
    // The notice has to outlive the start scene, since its text is read after the levels have been
    // tried.
    notice.MarkPersistent();
    auto& label = notice.AddComponent<TextLabel>();
    notice.AddComponent<OhcLevelLoadNoticeView>().txtNotice = &label;
  });
  // Gives each broken scene a builder that throws. The name is captured by value because the
  // builder runs after this loop has ended.
  for (const auto& name : c.broken)
    source.Add("scenes/" + name + ".json", [name](Scene&) { throw std::runtime_error(name + " is broken"); });
  SaveRecord(c.current, c.fake);
  Boot();
  // Failed levels are tried one after another, so the frames in Boot may not be enough for a whole
  // round.
  app.RunFrames(10);

  EXPECT_EQ(LoadedLevel(), c.expectedLevel);
  // A broken level sends no load event, so a single one is expected however many were passed over.
  EXPECT_EQ(loads.Count(), c.expectedLevel.empty() ? 0u : 1u);
  EXPECT_EQ(Stored(), c.expectedRecord);
  const auto& status = OhcLevelLoadStatus::Of(app);
  EXPECT_EQ(status.NoLevelLoads(), c.expectedLevel.empty());
  TextLabel* label = app.FindObject("LoadNotice")->GetComponent<TextLabel>();
  EXPECT_EQ(label->Text(), c.expectedNotice);
  if (!c.expectedLevel.empty()) {
    EXPECT_EQ(app.GetLog().Count(LogLevel::Error, "Level '" + *c.broken.begin() + "' could not be loaded (" +
                                                      *c.broken.begin() + " is broken); going on to the next level"),
              1u);
    // The player has seen the notice once the level starts.
    OrvMessageBus::Publish(OhcLevelEvents::OnStart());
    // The label is read after a further frame, which gives the view time to clear it.
    app.RunFrames(1);
    EXPECT_EQ(label->Text(), "");
  } else {
    EXPECT_NE(status.Error().find("No level of the build could be loaded"), std::string::npos) << status.Error();
  }
}

// The notice gives the number of the last level skipped, its count plus one. With two broken in a
// row the record goes from 1/4 to 2/5 to 0/6, and Level2, tried at count 5, is reported as level
// 6. When all fail, the record ends at 1/4 again, so no progress is gained from levels that were
// not played.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevelsTest,
                         ::testing::Values(BrokenLevelsCase{"OneBroken",
                                                            {"Level1"},
                                                            1,
                                                            4,
                                                            "Level2",
                                                            R"({"CurrentLevelIndex":2,"FakeLevelIndex":5})",
                                                            "Level 5 could not be loaded and was skipped"},
                                           BrokenLevelsCase{"LastBrokenWraps",
                                                            {"Level2"},
                                                            2,
                                                            2,
                                                            "Level0",
                                                            R"({"CurrentLevelIndex":0,"FakeLevelIndex":3})",
                                                            "Level 3 could not be loaded and was skipped"},
                                           BrokenLevelsCase{"TwoInARow",
                                                            {"Level1", "Level2"},
                                                            1,
                                                            4,
                                                            "Level0",
                                                            R"({"CurrentLevelIndex":0,"FakeLevelIndex":6})",
                                                            "Level 6 could not be loaded and was skipped"},
                                           BrokenLevelsCase{"AllBroken",
                                                            {"Level0", "Level1", "Level2"},
                                                            1,
                                                            4,
                                                            "",
                                                            R"({"CurrentLevelIndex":1,"FakeLevelIndex":4})",
                                                            "No level could be loaded"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
