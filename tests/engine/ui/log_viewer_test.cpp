// The in-game log viewer: the recent log lines on a panel, coloured by level, toggled by a key,
// scrolled by a drag or the wheel.

#include "engine/ui/log_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/json_scene_source.h"
#include "engine/data/resources.h"
#include "engine/input/script_input.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

namespace ui_test {
namespace {

class LogViewerTest : public UiFixture {
 protected:
  LogViewer& MakeViewer(bool visible = true) {
    SceneObject& o = scene.CreateObject("LogViewer");
    LogViewer& v = o.AddComponent<LogViewer>();  // Awake ran inside: it read startVisible already
    if (visible) v.Show();
    Frame();
    return v;
  }
  void WriteLines(int from, int to) {
    for (int i = from; i < to; ++i) app.GetLog().Info("line " + std::to_string(i));
  }
  // The texts the UI draws, with their colours.
  std::vector<std::pair<std::string, Color>> DrawnTexts() const {
    std::vector<std::pair<std::string, Color>> out;
    for (const UiDrawItem& item : ui.BuildDrawList()) {
      if (item.kind != UiDrawItem::Text) continue;
      std::string text;
      for (const auto& run : item.runs) text += run.text;
      out.emplace_back(text, item.color);
    }
    return out;
  }
  Color ColorOf(const std::string& text) const {
    for (const auto& [t, c] : DrawnTexts())
      if (t == text) return c;
    ADD_FAILURE() << "'" << text << "' is not drawn";
    return Color::Clear();
  }
};

TEST_F(LogViewerTest, ShowsTheNewestLinesAtTheBottomColouredByLevel) {
  LogViewer& viewer = MakeViewer();
  SceneObject& ball = scene.CreateObject("Ball");
  app.GetLog().Info("level loaded");
  app.GetLog().Warning("slow frame", &ball);
  app.GetLog().Error("scene broken\nsecond line");
  Frame();
  EXPECT_EQ(viewer.ShownRows(), (std::vector<std::string>{"second line", "error: scene broken",
                                                          "warning: slow frame [Ball]", "level loaded"}));
  EXPECT_EQ(ColorOf("level loaded"), viewer.infoColor);
  EXPECT_EQ(ColorOf("warning: slow frame [Ball]"), viewer.warningColor);
  EXPECT_EQ(ColorOf("error: scene broken"), viewer.errorColor);
  EXPECT_EQ(ColorOf("second line"), viewer.errorColor);
  EXPECT_GT(viewer.warningColor.r, 0.9f);  // yellow
  EXPECT_GT(viewer.warningColor.g, 0.8f);
  EXPECT_LT(viewer.warningColor.b, 0.4f);
  EXPECT_GT(viewer.errorColor.r, 0.9f);  // red
  EXPECT_LT(viewer.errorColor.g, 0.4f);

  // It made its own canvas, above the game's, and its panel is drawn there under the lines.
  const Canvas* canvas = viewer.Owner().GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 1000);
  const auto items = ui.BuildDrawList();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().kind, UiDrawItem::Rect);
  EXPECT_EQ(items.front().rect, (UiRect{0, 0, 540, 420}));
  EXPECT_EQ(items.front().sortingOrder, 1000);
}

TEST_F(LogViewerTest, TheToggleKeyShowsAndHidesItAndHiddenItDrawsNothing) {
  input.AddSource(std::make_unique<ScriptInput>(ScriptInput::Parse("0.1 key Backquote\n0.3 key Backquote\n", "keys")));
  LogViewer& viewer = MakeViewer(false);
  app.GetLog().Warning("something");
  Frame();
  EXPECT_FALSE(viewer.IsShown());
  EXPECT_TRUE(ui.BuildDrawList().empty());
  app.RunFor(0.1);
  EXPECT_TRUE(viewer.IsShown());
  EXPECT_EQ(viewer.ShownRows(), (std::vector<std::string>{"warning: something"}));
  EXPECT_FALSE(ui.BuildDrawList().empty());
  app.RunFor(0.2);
  EXPECT_FALSE(viewer.IsShown());
  EXPECT_TRUE(ui.BuildDrawList().empty());

  // Another key does nothing; a viewer set to another key answers that one.
  viewer.toggleKey = Key::F;
  input.Push(InputEvent::KeyPress(Key::Backquote));
  input.Push(InputEvent::KeyRelease(Key::Backquote));
  Frame();
  Frame();
  EXPECT_FALSE(viewer.IsShown());
  input.Push(InputEvent::KeyPress(Key::F));
  Frame();
  EXPECT_TRUE(viewer.IsShown());

  // On a touch screen, the Hide button in the panel's top-right corner closes it.
  const UiRect panel = viewer.Panel()->GetComponent<RectTransform>()->ScreenRect();
  Tap({panel.x + panel.width - 20, panel.y + panel.height - 12});
  EXPECT_FALSE(viewer.IsShown());
}

TEST_F(LogViewerTest, DragAndWheelScrollBackAndNewLinesDoNotMoveTheView) {
  LogViewer& viewer = MakeViewer();
  WriteLines(0, 100);
  Frame();
  const int rows = viewer.VisibleRows();
  ASSERT_EQ(rows, 18);  // 420 px less the header and margins, 20.8 px a row
  ASSERT_EQ(viewer.ShownRows().size(), 18u);
  EXPECT_EQ(viewer.ShownRows().front(), "line 99");

  // Pulling the rows down by five rows' height brings five older rows in.
  input.Push(InputEvent::Down(1, {270, 300}));
  Frame();
  input.Push(InputEvent::Move(1, {270, 300 - 5 * 20.8f - 1}));
  Frame();
  input.Push(InputEvent::Up(1, {270, 300 - 5 * 20.8f - 1}));
  Frame();
  EXPECT_EQ(viewer.ScrollOffset(), 5);
  EXPECT_EQ(viewer.ShownRows().front(), "line 94");

  // Scrolled back, new lines arrive below without moving what is shown.
  WriteLines(100, 103);
  Frame();
  EXPECT_EQ(viewer.ScrollOffset(), 8);
  EXPECT_EQ(viewer.ShownRows().front(), "line 94");

  // The wheel toward the player scrolls toward the newest, three rows a notch; only over the panel.
  input.Push(InputEvent::PointerMoveTo({270, 900}));
  input.Push(InputEvent::Wheel({0, 1}));
  Frame();
  EXPECT_EQ(viewer.ScrollOffset(), 8);
  input.Push(InputEvent::PointerMoveTo({270, 200}));
  input.Push(InputEvent::Wheel({0, -1}));
  Frame();
  EXPECT_EQ(viewer.ScrollOffset(), 5);
  EXPECT_EQ(viewer.ShownRows().front(), "line 97");

  // A drag that begins off the panel scrolls nothing; scrolling stops at both ends.
  input.Push(InputEvent::Down(2, {270, 700}));
  Frame();
  input.Push(InputEvent::Move(2, {270, 500}));
  Frame();
  input.Push(InputEvent::Up(2, {270, 500}));
  Frame();
  EXPECT_EQ(viewer.ScrollOffset(), 5);
  viewer.ScrollBy(1000);
  Frame();
  EXPECT_EQ(viewer.ScrollOffset(), 103 - rows);
  EXPECT_EQ(viewer.ShownRows().back(), "line 0");
  viewer.ScrollBy(-1000);
  EXPECT_EQ(viewer.ScrollOffset(), 0);
}

TEST_F(LogViewerTest, KeepsTheLastTwoHundredLinesAndCutsLongOnesToTheWidth) {
  LogViewer& viewer = MakeViewer();
  WriteLines(0, 250);
  app.GetLog().Info(std::string(300, 'x'));
  Frame();
  EXPECT_EQ(app.GetLog().Recent().size(), Log::kRecentLines);
  EXPECT_EQ(app.GetLog().Recent().front().message, "line 51");
  EXPECT_EQ(app.GetLog().Written(), 251u);
  const std::string cut = viewer.ShownRows().front();
  EXPECT_LT(cut.size(), 100u);
  EXPECT_EQ(cut.substr(cut.size() - 4), "x...");
  viewer.ScrollBy(1000);
  Frame();
  EXPECT_EQ(viewer.ShownRows().back(), "line 51");
  bool headerSaysSo = false;
  for (const auto& [text, color] : DrawnTexts()) headerSaysSo |= text.rfind("Log: 200 lines, ", 0) == 0;
  EXPECT_TRUE(headerSaysSo);
}

TEST_F(LogViewerTest, ASceneFileSetsItUpAndDestroyingItsObjectRemovesIt) {
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "scenes");
  std::ofstream(assets.File("scenes/Logs.json")) << R"({"objects": [
    {"name": "Viewer", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "LogViewer", "toggleKey": "L", "startVisible": true, "fontSize": 20, "errorColor": "#ff0000"}]}]})";
  Resources::Of(app).SetAssetDir(assets.Path());
  app.Scenes().SetSource(std::make_unique<JsonSceneSource>(app));
  app.Scenes().SetBuild({{"scenes/Logs.json", "Logs"}});
  auto op = app.Scenes().LoadScene(0);
  Frame();
  ASSERT_FALSE(op->failed) << op->error;
  app.GetLog().Error("boom");
  Frame();
  auto* viewer = app.FindObjectOfType<LogViewer>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->toggleKey, Key::L);
  EXPECT_TRUE(viewer->IsShown());
  EXPECT_EQ(ColorOf("error: boom"), Color(1, 0, 0, 1));
  // The panel fills the object's rectangle: the top half of the screen.
  EXPECT_EQ(ui.BuildDrawList().front().rect, (UiRect{0, 480, 540, 480}));

  app.Destroy(viewer->Owner());
  Frame();
  EXPECT_TRUE(ui.BuildDrawList().empty());
}

TEST_F(LogViewerTest, RemovingTheComponentAloneTakesItsPanelAlong) {
  LogViewer& viewer = MakeViewer();
  SceneObject& owner = viewer.Owner();
  app.GetLog().Info("shown");
  Frame();
  ASSERT_FALSE(ui.BuildDrawList().empty());
  viewer.Destroy();
  Frame();
  EXPECT_EQ(owner.GetComponent<LogViewer>(), nullptr);
  EXPECT_TRUE(ui.BuildDrawList().empty());
}

TEST_F(LogViewerTest, ACopyOfALiveViewerHasOnePanelOfItsOwn) {
  LogViewer& viewer = MakeViewer();
  SceneObject& copy = app.Instantiate(viewer.Owner());
  Frame();
  int panels = 0;
  for (Transform* child : copy.GetTransform().Children()) panels += child->Owner().Name() == "LogViewerPanel";
  EXPECT_EQ(panels, 1);
  LogViewer* copied = copy.GetComponent<LogViewer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(&copied->Panel()->GetTransform().Parent()->Owner(), &copy);
}

}  // namespace
}  // namespace ui_test
