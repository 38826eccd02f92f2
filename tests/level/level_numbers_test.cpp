// The level number label and the level select, through the real engine and store.

#include <gtest/gtest.h>

#include "core/prefs/orv_prefs.h"
#include "engine/core/application.h"
#include "engine/data/references.h"
#include "engine/data/type_registry.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/ui_types.h"
#include "level/end/ohc_level_end_events_listener.h"
#include "level/level_types.h"
#include "level/select/ohc_levels_view.h"
#include "level/services/ohc_level_load_service.h"
#include "level/views/ohc_fail_level_view.h"
#include "level/views/ohc_fake_level_index_text_view.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Frames the hide test allows for the fade. It runs one more, 16 in all, before expecting an alpha
// of zero.
constexpr int kFadeFrames = 15;

// Opens the label setter to the fixture, which wires the view in code.
class TestNumberView : public OhcFakeLevelIndexTextView {
 public:
  using OhcFakeLevelIndexTextView::SetFakeLevelIndexText;
  // A show that sets no hide timer.
  void ShowWithoutTimer() { OhcBaseView::Show(); }
};

// Opens the button setter so that a test can drive the fail screen by clicking a button of its
// own.
class TestFailView : public OhcFailLevelView {
 public:
  using OhcFailLevelView::SetNextButton;
};

// The directory is declared before the application, so it exists before the store is opened in it
// and is destroyed after the application.
class LevelNumberTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  Application app{testing_support::QuietOptions()};
  LevelNumberTest() { app.SetPrefs(OpenSqlitePrefs(dir.File("prefs.sqlite"))); }

  // A label view on an inactive object, enabled by the test.
  TestNumberView& MakeNumberView(float durationToHide = 0) {
    SceneObject& o = app.CreateObject("LevelNumber");
    // Deactivated before the components go on, so that the view is not enabled until its label and
    // duration are set. The label is filled on enabling, so a test must also have its record
    // stored before it activates the object.
    o.SetActive(false);
    auto& label = o.AddComponent<TextLabel>();
    auto& view = o.AddComponent<TestNumberView>();
    view.SetFakeLevelIndexText(&label);
    view.SetDurationToHide(durationToHide);
    return view;
  }
  static std::string Text(const Component& view) { return view.Owner().GetComponent<TextLabel>()->Text(); }
  // MakeNumberView adds no group, so this relies on the view having one on its object. The pointer
  // is not checked.
  static const UiGroup& Group(const Component& view) { return *view.Owner().GetComponent<UiGroup>(); }
};

TEST_F(LevelNumberTest, FormatReplacesEveryPlaceholder) {
  EXPECT_EQ(OhcFakeLevelIndexTextView::FormatNumber("Level {0}", 12), "Level 12");
  EXPECT_EQ(OhcFakeLevelIndexTextView::FormatNumber("{0}/{0}", 3), "3/3");
  EXPECT_EQ(OhcFakeLevelIndexTextView::FormatNumber("No number", 3), "No number");
}

TEST_F(LevelNumberTest, FreshStoreShowsLevelOneAndThreeAdvancesThroughTheFailScreenShowLevelFour) {
  auto& source = testing_support::UseCodeBuild(app, {"Boot", "TutorialLevel0", "Level1", "Level2"});
  source.Add("scenes/Boot.json", [](Scene& s) {
    SceneObject& services = s.CreateObject("Services");
    services.AddComponent<OhcLevelLoadService>();
    services.AddComponent<OhcLevelEndEventsListener>();
  });
  auto& view = MakeNumberView();
  // The scene loads below would otherwise take the object with them, and the same label is read
  // again at the end.
  view.Owner().MarkPersistent();
  view.Owner().SetActive(true);
  EXPECT_EQ(Text(view), "Level 1");  // no record yet

  Button& next = app.CreateObject("Skip").AddComponent<Button>();
  next.Owner().MarkPersistent();
  auto& fail = app.CreateObject("Fail").AddComponent<TestFailView>();
  fail.Owner().MarkPersistent();
  fail.SetNextButton(&next);
  app.Scenes().LoadScene(0);
  app.RunFrames(4);
  // From index 0 and count 0 the clicks give 1/1, 2/2 and then 1/3: index 3 wraps to 0, and with
  // three levels played the tutorial at 0 is passed over. The frames after each click let the load
  // finish before the next one.
  for (int i = 0; i < 3; ++i) {
    next.Click();  // the fail screen's next: the failed level counts as passed
    app.RunFrames(3);
  }
  // The list of three levels wrapped: the tutorial is passed over, the number goes on.
  EXPECT_EQ(OrvPrefs::GetString("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":3})");
  // The text is refreshed on enabling, so the object is switched off and on. The count of 3 then
  // shows as 4.
  view.Owner().SetActive(false);
  view.Owner().SetActive(true);
  EXPECT_EQ(Text(view), "Level 4");
}

TEST_F(LevelNumberTest, TheLargestCountShowsAsTheLargestNumber) {
  // The label normally shows the count plus one. This count is already the largest int, so the sum
  // must stop there instead of overflowing.
  OrvPrefs::SetString("LevelInfo", R"({"CurrentLevelIndex":1,"FakeLevelIndex":2147483647})");
  auto& view = MakeNumberView();
  view.Owner().SetActive(true);
  EXPECT_EQ(Text(view), "Level 2147483647");
}

TEST_F(LevelNumberTest, WhileSavesFailItShowsTheProgressBeingPlayed) {
  // Both records are written while the store still accepts writes. Reopening the same file
  // read-only then makes the later save fail.
  OrvPrefs::SetString("LevelInfo", R"({"CurrentLevelIndex":1,"FakeLevelIndex":4})");
  OrvPrefs::SetString("UserInfo", R"({"UserName":"Ann"})");
  PrefsOpenOptions readOnly;
  readOnly.readOnly = true;
  app.SetPrefs(OpenSqlitePrefs(dir.File("prefs.sqlite"), readOnly));
  auto& source = testing_support::UseCodeBuild(app, {"Boot", "TutorialLevel0", "Level1", "Level2"});
  source.Add("scenes/Boot.json", [](Scene& s) { s.CreateObject("Services").AddComponent<OhcLevelLoadService>(); });
  app.Scenes().LoadScene(0);
  app.RunFrames(4);
  OhcLevelLoadService::Instance()->LoadNextLevel();  // the save fails; play goes on at 5
  // Created after the failed save, so the number shows which progress is read: the count in play,
  // 5, gives 6, while the stored 4 would give 5.
  auto& view = MakeNumberView();
  view.Owner().SetActive(true);
  EXPECT_EQ(Text(view), "Level 6");
  EXPECT_EQ(OrvPrefs::GetString("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":4})");
}

TEST_F(LevelNumberTest, HidesItselfAfterItsDurationButNeverDeactivatesByDefault) {
  OrvPrefs::SetString("LevelInfo", R"({"CurrentLevelIndex":1,"FakeLevelIndex":6})");
  auto& view = MakeNumberView(2.0f);
  view.Owner().SetActive(true);
  EXPECT_EQ(Text(view), "Level 7");
  // The checks stand on both sides of the two seconds, at 1.9 and 2.1. Interaction ends as soon as
  // the hide begins, while the alpha needs the fade frames that follow.
  app.RunFor(1.9);
  EXPECT_TRUE(Group(view).interactable);
  app.RunFor(0.2);
  EXPECT_FALSE(Group(view).interactable);
  app.RunFrames(kFadeFrames + 1);
  EXPECT_FLOAT_EQ(Group(view).alpha, 0.0f);
  EXPECT_TRUE(view.Owner().ActiveSelf());
  EXPECT_EQ(app.GetTimers().Held(), 0u);  // the fired hide timer is not kept by the view's slot
}

TEST_F(LevelNumberTest, AnEarlyHideCancelsTheTimer) {
  auto& view = MakeNumberView(2.0f);
  view.Owner().SetActive(true);
  // Hidden at one second and shown again without a timer, the view is watched until three seconds.
  // A timer left over from the first show would fire at two and hide it.
  app.RunFor(1.0);
  view.Hide();
  view.ShowWithoutTimer();
  app.RunFor(2.0);
  EXPECT_TRUE(Group(view).interactable);
  EXPECT_FLOAT_EQ(Group(view).alpha, 1.0f);
}

TEST_F(LevelNumberTest, WithoutADurationItStays) {
  auto& view = MakeNumberView(0.0f);
  view.Owner().SetActive(true);
  app.RunFor(5.0);
  EXPECT_TRUE(Group(view).interactable);
  EXPECT_EQ(app.GetTimers().Pending(), 0u);
}

// ---- level select

class LevelSelectTest : public ::testing::Test {
 protected:
  // The order of these members matters: the initializers run from top to bottom, and
  // MakeLevelsView uses the template, carousel and button declared above it.
  Application app{testing_support::QuietOptions()};
  SceneObject& panelTemplate = MakePanelTemplate();
  ScrollSnap& carousel = app.CreateObject("Carousel").AddComponent<ScrollSnap>();
  Button& open = app.CreateObject("Open").AddComponent<Button>();
  OhcLevelsView& view = MakeLevelsView();
  // Zero-based levels passed to the callback, in the order of the calls.
  std::vector<int> opened;

  // A panel: a button with a number label under it. Copies go through the registry.
  SceneObject& MakePanelTemplate() {
    // Both sets are registered because a panel mixes UI components with the level view, and this
    // must happen before a panel is copied.
    RegisterUiTypes(TypeRegistry::Of(app));
    RegisterLevelTypes(TypeRegistry::Of(app));
    SceneObject& root = app.CreateObject("LevelPanel");
    auto& panel = root.AddComponent<OhcLevelView>();
    panel.btn = &root.AddComponent<Button>();
    SceneObject& number = app.CreateObject("Number");
    // The number hangs under the root so that it is copied along with the panel.
    number.GetTransform().SetParent(&root.GetTransform());
    panel.txtValue = &number.AddComponent<TextLabel>();
    return root;
  }
  OhcLevelsView& MakeLevelsView() {
    auto& v = app.CreateObject("LevelSelect").AddComponent<OhcLevelsView>();
    v.levelViewTemplate = TemplateRef("templates/ui/LevelPanel.json", panelTemplate);
    v.scrollSnap = &carousel;
    v.btnOpenLevel = &open;
    return v;
  }
  void Initialize(int unlocked, int count) {
    view.Initialize(unlocked, count, [this](int level) { opened.push_back(level); });
  }
  const OhcLevelView& Panel(int i) const { return *view.Levels().at(i); }
};

// Levels are zero-based here: unlocked is the last one open, locked holds one entry for each
// panel, and scrollsTo is the panel expected after the delay.
struct LockCase {
  int unlocked, count;
  std::vector<bool> locked;
  int scrollsTo;
};

class LevelSelectLockTest : public LevelSelectTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelSelectLockTest, PanelsAreNumberedLockedPastTheUnlockedLevelAndScrolledToIt) {
  const LockCase& c = GetParam();
  Initialize(c.unlocked, c.count);
  ASSERT_EQ(view.Levels().size(), static_cast<size_t>(c.count));
  ASSERT_EQ(carousel.PanelCount(), c.count);
  for (int i = 0; i < c.count; ++i) {
    // The label counts from one while the value handed to the callback counts from zero.
    EXPECT_EQ(Panel(i).txtValue->Text(), std::to_string(i + 1));
    EXPECT_EQ(Panel(i).Value(), i);
    EXPECT_EQ(!Panel(i).btn->interactable, c.locked[i]) << "panel " << i + 1;
  }
  // The scroll comes half a second after Initialize, so the carousel is still at 0 after 0.45
  // seconds and has moved by 0.55.
  app.RunFor(0.45);
  EXPECT_EQ(carousel.CurrentIndex(), 0);
  app.RunFor(0.1);
  EXPECT_EQ(carousel.CurrentIndex(), c.scrollsTo);
}

// In the second case panels 0 to 2 are open, 3 and 4 are locked, and the carousel ends on 2. The
// first case stays at 0 throughout, so the second is the one that shows the delay.
INSTANTIATE_TEST_SUITE_P(Cases, LevelSelectLockTest,
                         ::testing::Values(LockCase{0, 3, {false, true, true}, 0},
                                           LockCase{2, 5, {false, false, false, true, true}, 2}));

TEST_F(LevelSelectTest, PanelsAndTheOpenButtonReportTheChosenLevel) {
  Initialize(0, 3);
  Panel(0).btn->Click();
  EXPECT_EQ(opened, std::vector<int>{0});
  // Lets the delayed scroll pass first, so that it is not pending when the test moves the carousel
  // itself. The open button then reports the current panel, 1.
  app.RunFor(0.6);
  carousel.GoToPanel(1);
  open.Click();
  EXPECT_EQ(opened, (std::vector<int>{0, 1}));
  const_cast<OhcLevelView&>(Panel(2)).Open();  // opens even while locked
  EXPECT_EQ(opened, (std::vector<int>{0, 1, 2}));
}

TEST_F(LevelSelectTest, WithNoLevelsTheCarouselIsStillToldWhereToGo) {
  // Level 1 is the target although no panel exists yet. The panels appended below give the delayed
  // scroll somewhere to land.
  Initialize(1, 0);
  EXPECT_TRUE(view.Levels().empty());
  // Panels that the game adds by itself before the half second is up.
  for (int i = 0; i < 3; ++i) carousel.AppendPanel(panelTemplate);
  app.RunFor(0.45);
  EXPECT_EQ(carousel.CurrentIndex(), 0);
  app.RunFor(0.1);
  EXPECT_EQ(carousel.CurrentIndex(), 1);
}

TEST_F(LevelSelectTest, ADeactivatedViewDoesNotScroll) {
  Initialize(2, 5);
  // Switched off before the half second is up, the view must drop its pending scroll to panel 2.
  view.Owner().SetActive(false);
  app.RunFor(1.0);
  EXPECT_EQ(carousel.CurrentIndex(), 0);
}

}  // namespace
