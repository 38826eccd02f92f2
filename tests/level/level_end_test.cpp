// Level end handling and the saved records, through the real level services and a real
// SQLite store.

#include <gtest/gtest.h>

#include "core/bus/orv_message_bus.h"
#include "core/prefs/orv_prefs.h"
#include "engine/core/application.h"
#include "engine/core/code_scene_source.h"
#include "engine/ui/text_label.h"
#include "level/end/ohc_level_end_events_listener.h"
#include "level/events/ohc_level_events.h"
#include "level/services/ohc_auto_save_service.h"
#include "level/services/ohc_level_info_service.h"
#include "level/services/ohc_level_load_service.h"
#include "level/user/ohc_user_info_service.h"
#include "level/views/ohc_save_notice_view.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::EventRecorder;

namespace {

// Gives a test its own store file in a temporary directory and an application that uses it. The
// usual order is UseBuild, then SaveRecord if the run should find stored progress, then Boot;
// after that the test publishes level events and looks at the recorded loads and ends and at the
// store. A record saved after Boot comes too late to choose the first level.
class LevelEndTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  std::string prefsFile = dir.File("prefs.sqlite");
  // Declaration order matters here: MakeApp opens the file named by prefsFile, which lies in dir,
  // and the recorders below need the finished application.
  std::unique_ptr<Application> app = MakeApp();
  EventRecorder<OhcLevelEvents::OnLoad> loads{*app};
  EventRecorder<OhcLevelEvents::OnEnd> ends{*app};

  std::unique_ptr<Application> MakeApp() {
    auto a = std::make_unique<Application>(testing_support::QuietOptions());
    a->SetPrefs(OpenSqlitePrefs(prefsFile));
    return a;
  }
  // The start scene holds one persistent object with the load service (unless left out), the
  // end listener and the auto-save service.
  void UseBuild(const std::vector<std::string>& names, bool withLoadService = true) {
    // Registers the build's scene names, then gives the first of them its own content, so that
    // loading scene 0 creates the services.
    auto& source = testing_support::UseCodeBuild(*app, names);
    source.Add("scenes/" + names[0] + ".json", [withLoadService](Scene& s) {
      SceneObject& services = s.CreateObject("Services");
      // The services have to survive the level scene that takes the place of the start scene.
      services.MarkPersistent();
      if (withLoadService) services.AddComponent<OhcLevelLoadService>();
      services.AddComponent<OhcLevelEndEventsListener>();
      services.AddComponent<OhcAutoSaveService>();
    });
  }
  void Boot() {
    app->Scenes().LoadScene(0);
    // The frames let the start scene come up and its load service go on to the level named by the
    // progress record.
    app->RunFrames(4);
  }
  void SaveRecord(int current, int fake) {
    // Uses the same compact spelling and field order that the services write, so stored text can
    // be compared as a whole.
    OrvPrefs::SetString("LevelInfo", "{\"CurrentLevelIndex\":" + std::to_string(current) +
                                         ",\"FakeLevelIndex\":" + std::to_string(fake) + "}");
  }
  // Reads through the running application's store, whereas StoredOnDisk opens the file anew and so
  // shows what has really been written.
  std::string Stored(const char* key) const { return OrvPrefs::GetString(key); }
  std::string LoadedLevel() const { return loads.Count() ? loads.Last().LevelScene.Name : ""; }
  // What a fresh store opened on the same file reads.
  std::string StoredOnDisk(const char* key) const { return OpenSqlitePrefs(prefsFile)->GetString(key); }
};

// The level index does not count the start scene: 0 is TutorialLevel0, 1 is Level1 and 2 is
// Level2.
const std::vector<std::string> kBuild = {"Boot", "TutorialLevel0", "Level1", "Level2"};

TEST_F(LevelEndTest, EverySuccessAndEveryFailGivesExactlyOneEnd) {
  UseBuild(kBuild);
  Boot();
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  EXPECT_EQ(ends.Count(), 1u);
  OrvMessageBus::Publish(OhcLevelEvents::OnFail());
  EXPECT_EQ(ends.Count(), 2u);
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  EXPECT_EQ(ends.Count(), 3u);
  EXPECT_FALSE(ends.Last().ShowViewDelaySeconds.has_value());
}

TEST_F(LevelEndTest, LoadNextAdvancesSavesAndHasBegunLoadingBeforeThePublicationReturns) {
  UseBuild(kBuild);
  Boot();
  ASSERT_EQ(LoadedLevel(), "TutorialLevel0");
  OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext());
  // Checked before another frame runs: the save and the start of the load both happen inside the
  // publication.
  EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
  EXPECT_TRUE(app->Scenes().HasPendingLoads());
  app->RunFrames(3);
  EXPECT_EQ(LoadedLevel(), "Level1");
}

TEST_F(LevelEndTest, RestartReloadsTheCurrentLevelAndSavesNothing) {
  UseBuild(kBuild);
  // The two indices differ on purpose: the level to load follows CurrentLevelIndex, while
  // FakeLevelIndex may run past the number of levels.
  SaveRecord(2, 7);
  Boot();
  // Replaces the stored text behind the services' back. The restart must therefore take level 2
  // from memory, and a save would show by overwriting this text.
  OrvPrefs::SetString("LevelInfo", "untouched");
  OrvMessageBus::Publish(OhcLevelEvents::OnRestart());
  app->RunFrames(3);
  // One load from the boot and one from the restart.
  EXPECT_EQ(loads.Count(), 2u);
  EXPECT_EQ(LoadedLevel(), "Level2");
  EXPECT_EQ(Stored("LevelInfo"), "untouched");
}

TEST_F(LevelEndTest, ADestroyedListenerHearsNothing) {
  UseBuild(kBuild);
  Boot();
  app->FindObjectOfType<OhcLevelEndEventsListener>()->Destroy();
  // Gives the destruction a frame to take effect before the events go out.
  app->RunFrames(1);
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext());
  app->RunFrames(3);
  EXPECT_EQ(ends.Count(), 0u);
  EXPECT_EQ(loads.Count(), 1u);
  // This is the default record stored by the first run; an advance would have made it 1 and 1.
  EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
}

TEST_F(LevelEndTest, WithoutALoadServiceNextAndRestartAreIgnoredWithAnError) {
  UseBuild(kBuild, /*withLoadService=*/false);
  Boot();
  OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext());
  OrvMessageBus::Publish(OhcLevelEvents::OnRestart());
  OrvMessageBus::Publish(OhcLevelEvents::OnFail());
  app->RunFrames(3);
  // One error for the next level and one for the restart; the failed level adds none.
  EXPECT_EQ(app->GetLog().Count(LogLevel::Error), 2u);
  EXPECT_EQ(loads.Count(), 0u);
  EXPECT_EQ(ends.Count(), 1u);  // the end of a level is still announced
}

// The services keep their collaborators across frames as weak handles: one destroyed since is
// seen as gone, never used.
TEST_F(LevelEndTest, ALoadServiceDestroyedSinceLeavesNextAndRestartIgnoredWithAnError) {
  UseBuild(kBuild);
  Boot();
  app->FindObjectOfType<OhcLevelLoadService>()->Destroy();
  app->RunFrames(1);
  OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext());
  OrvMessageBus::Publish(OhcLevelEvents::OnRestart());
  app->RunFrames(3);
  EXPECT_EQ(app->GetLog().Count(LogLevel::Error,
                                "No level load service on this object: the request for the next level is ignored"),
            1u);
  EXPECT_EQ(
      app->GetLog().Count(LogLevel::Error, "No level load service on this object: the restart request is ignored"), 1u);
  // Only the load made at boot is counted.
  EXPECT_EQ(loads.Count(), 1u);
  EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
}

TEST_F(LevelEndTest, ALevelInfoServiceDestroyedSinceStopsAdvancingAndIsNotSavedAtQuit) {
  UseBuild(kBuild);
  SaveRecord(1, 1);
  Boot();
  // Instance gives the service's own interface, so a cast to Component is needed to reach the
  // object that owns it.
  auto* info = dynamic_cast<Component*>(OhcLevelInfoService::Instance());
  ASSERT_NE(info, nullptr);
  info->Owner().Destroy();
  app->RunFrames(1);
  OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext());
  OrvMessageBus::Publish(OhcLevelEvents::OnRestart());
  app->RunFrames(3);
  EXPECT_EQ(app->GetLog().Count(LogLevel::Error, "Cannot advance: there is no progress record"), 1u);
  EXPECT_EQ(app->GetLog().Count(LogLevel::Error, "Cannot load a level: there is no progress record"), 1u);
  // Only the boot's load: without a progress record there is no level to advance to or to reload.
  EXPECT_EQ(loads.Count(), 1u);
  // The player record is still written at quit; the progress record stays as stored.
  OrvPrefs::DeleteKey("UserInfo");
  app->Quit();
  EXPECT_EQ(StoredOnDisk("UserInfo"), R"({"UserName":"You"})");
  EXPECT_EQ(StoredOnDisk("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
}

TEST_F(LevelEndTest, AUserInfoServiceDestroyedSinceStillLetsTheQuitSaveTheProgress) {
  UseBuild(kBuild);
  Boot();
  // Changed in memory only, so a 5 on disk can come from nothing but the save at quit.
  OhcLevelInfoService::Instance()->LevelInfo()->FakeLevelIndex = 5;
  auto* user = dynamic_cast<Component*>(OhcUserInfoService::Instance());
  ASSERT_NE(user, nullptr);
  user->Owner().Destroy();
  app->RunFrames(1);
  // The record was stored at boot. Once it is deleted, its absence after the quit shows that no
  // player record was written without the service.
  OrvPrefs::DeleteKey("UserInfo");
  app->Quit();
  EXPECT_EQ(StoredOnDisk("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":5})");
  EXPECT_EQ(StoredOnDisk("UserInfo"), "");
}

TEST_F(LevelEndTest, FirstRunSavesTheDefaultPlayerRecordAndLaterRunsOnlyReadIt) {
  UseBuild(kBuild);
  Boot();
  EXPECT_EQ(StoredOnDisk("UserInfo"), R"({"UserName":"You"})");

  // Next run: a stored record in another spelling is read back, not rewritten.
  app.reset();
  // The blanks inside the braces are the marker: the services write compact JSON, so a rewrite
  // would lose them.
  OpenSqlitePrefs(prefsFile)->SetString("UserInfo", R"({ "UserName": "Ann" })");
  app = MakeApp();
  // The scenes belong to an application, so the new one has to be given its build again.
  UseBuild(kBuild);
  Boot();
  ASSERT_NE(OhcUserInfoService::Instance(), nullptr);
  EXPECT_EQ(OhcUserInfoService::Instance()->UserInfo()->UserName, "Ann");
  EXPECT_EQ(StoredOnDisk("UserInfo"), R"({ "UserName": "Ann" })");
}

TEST_F(LevelEndTest, QuitWritesBothRecords) {
  UseBuild(kBuild);
  Boot();
  // Changes made in memory only, as a game on the template may do.
  OhcLevelInfoService::Instance()->LevelInfo()->FakeLevelIndex = 5;
  // Deleted so that its return after the quit proves a write rather than a leftover from the boot.
  OrvPrefs::DeleteKey("UserInfo");
  app->Quit();
  EXPECT_EQ(StoredOnDisk("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":5})");
  EXPECT_EQ(StoredOnDisk("UserInfo"), R"({"UserName":"You"})");
}

TEST_F(LevelEndTest, QuitAfterTheAllTutorialErrorSavesTheAdvancedRecord) {
  UseBuild({"Boot", "TutorialLevel0", "TutorialLevel1"});
  SaveRecord(1, 2);
  Boot();
  // The advance happens in memory before the error: with two levels the index wraps from 1 to 0
  // and the fake index goes from 2 to 3. The exception passes through Publish to the caller and
  // skips the save, so the disk keeps the old record.
  EXPECT_THROW(OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext()), std::runtime_error);
  EXPECT_EQ(StoredOnDisk("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":2})");
  app->Quit();
  // The advance that the error left unsaved.
  EXPECT_EQ(StoredOnDisk("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":3})");
}

TEST_F(LevelEndTest, AnUnreadablePlayerRecordIsKeptAsideAndAFreshOneUsed) {
  UseBuild(kBuild);
  OrvPrefs::SetString("UserInfo", "{broken");
  Boot();
  EXPECT_EQ(app->GetLog().Count(LogLevel::Error), 1u);
  app->Quit();
  EXPECT_EQ(StoredOnDisk("UserInfo"), R"({"UserName":"You"})");
  std::vector<std::string> kept;
  // The copy's key goes on after this prefix, so the listing is searched by prefix, and comparing
  // with a one-element list also rules out a second copy.
  for (const auto& e : OpenSqlitePrefs(prefsFile)->List())
    if (e.key.starts_with("UserInfo.corrupt.")) kept.push_back(e.value);
  EXPECT_EQ(kept, std::vector<std::string>{"{broken"});
}

// A store that cannot be written: the game plays on with its progress in memory, says so once
// in the log and on the save notice, and writes the progress when the store takes it again.
class UnwritableStoreTest : public LevelEndTest {
 protected:
  // Builds the same services as UseBuild, plus a label with the save notice. The notice is
  // persistent too, so that it stays readable after the level has replaced the start scene.
  void UseBuildWithNotice() {
    auto& source = testing_support::UseCodeBuild(*app, kBuild);
    source.Add("scenes/Boot.json", [](Scene& s) {
      SceneObject& services = s.CreateObject("Services");
      services.MarkPersistent();
      services.AddComponent<OhcLevelLoadService>();
      services.AddComponent<OhcLevelEndEventsListener>();
      services.AddComponent<OhcAutoSaveService>();
      SceneObject& notice = s.CreateObject("SaveNotice");
      notice.MarkPersistent();
      auto& label = notice.AddComponent<TextLabel>();
      notice.AddComponent<OhcSaveNoticeView>().txtNotice = &label;
    });
  }
  std::string Notice() const {
    auto* view = app->FindObjectOfType<OhcSaveNoticeView>(true);
    // The marker tells a missing view or label apart from an empty text, which means that there is
    // nothing to report.
    return view && view->txtNotice.Get() ? view->txtNotice.Get()->Text() : "<no notice>";
  }
  // Plays one level to its end and moves on: the advance made by the second event is also the save
  // point that these tests rely on.
  void Win() {
    OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
    OrvMessageBus::Publish(OhcLevelEvents::OnLoadNext());
    app->RunFrames(4);
  }
};

TEST_F(UnwritableStoreTest, AFreshStoreOnAFullDiskStillPlaysEveryLevel) {
  PrefsOpenOptions full;
  // SQLite needs more than one page to hold a table and its rows, so writes fail as they would on
  // a full disk.
  full.maxPageCount = 1;
  prefsFile = dir.File("full.sqlite");
  // The store has to be exchanged before Boot, because the services read and first save their
  // records there.
  app->SetPrefs(OpenSqlitePrefs(prefsFile, full));
  UseBuildWithNotice();
  Boot();
  EXPECT_EQ(LoadedLevel(), "TutorialLevel0");
  EXPECT_EQ(Notice(), "Progress cannot be saved");
  Win();
  EXPECT_EQ(LoadedLevel(), "Level1");
  Win();
  EXPECT_EQ(LoadedLevel(), "Level2");
  // Two wins have counted from 0 to 2 in memory although nothing could be stored.
  EXPECT_EQ(OhcLevelInfoService::Instance()->LevelInfo()->FakeLevelIndex, 2);
  // One line, when saving started to fail, naming the record's write and the reason.
  ASSERT_EQ(app->GetLog().Count(LogLevel::Error), 1u);
  EXPECT_NE(app->GetLog().Entries().back().message.find("disk full"), std::string::npos)
      << app->GetLog().Entries().back().message;
  // The disk has room again by the quit: the quit's save writes the progress held in memory.
  app->SetPrefs(OpenSqlitePrefs(prefsFile));
  app->Quit();
  EXPECT_EQ(StoredOnDisk("LevelInfo"), R"({"CurrentLevelIndex":2,"FakeLevelIndex":2})");
  EXPECT_EQ(StoredOnDisk("UserInfo"), R"({"UserName":"You"})");
}

TEST_F(UnwritableStoreTest, AReadOnlyStoreKeepsItsProgressAndTheNextSavePointRetries) {
  // Both records go in while the store is still writable; the read-only one then opens the same
  // file.
  SaveRecord(1, 1);
  OrvPrefs::SetString("UserInfo", R"({"UserName":"Ann"})");
  PrefsOpenOptions readOnly;
  readOnly.readOnly = true;
  app->SetPrefs(OpenSqlitePrefs(prefsFile, readOnly));
  UseBuildWithNotice();
  Boot();
  EXPECT_EQ(LoadedLevel(), "Level1");
  // The boot found both records and had nothing to write, so no save has failed yet.
  EXPECT_EQ(Notice(), "");
  Win();
  EXPECT_EQ(LoadedLevel(), "Level2");
  EXPECT_EQ(Notice(), "Progress cannot be saved");
  EXPECT_EQ(app->GetLog().Count(LogLevel::Error), 1u);
  // The disk still holds the old level while the game plays Level2 from memory.
  EXPECT_EQ(StoredOnDisk("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
  // The store takes writes again: the next win saves, and the notice goes.
  app->SetPrefs(OpenSqlitePrefs(prefsFile));
  Win();
  // Level2 was the last level, so the advance wraps to index 1 and not to 0, passing over the
  // tutorial level. The fake index does not wrap: 1 became 2 with the unsaved win and 3 with this
  // one.
  EXPECT_EQ(StoredOnDisk("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":3})");
  EXPECT_EQ(Notice(), "");
  // Still the one line from the failed save: a save that works again adds no further error.
  EXPECT_EQ(app->GetLog().Count(LogLevel::Error), 1u);
}

}  // namespace
