// What the player sees around the play of every shipped level, in the real game: the start
// screen's texts, the goal lines and the count keep clear of the table's pieces, every level
// marks its goal, the balls keep still behind the end screens, and keeping them still changes nothing of the play
// before the outcome.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_types.h"
#include "app/options.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/hud/clear_view_layout.h"
#include "gameplay/hud/level_goal_view.h"
#include "gameplay/hud/piece_rects.h"
#include "gameplay/obstacles/chibi.h"
#include "gameplay/outcome/ball_sensors.h"
#include "gameplay/outcome/level_rules.h"
#include "gameplay/pieces/duplicator_gate.h"
#include "level/events/ohc_level_events.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tests/support/trace.h"

namespace {

using namespace engine;

constexpr int kLevels = 16;  // TutorialLevel0 and Level1 to Level15

std::string LevelName(int number) { return number == 0 ? "TutorialLevel0" : "Level" + std::to_string(number); }

std::string Describe(const UiRect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << " .. " << r.x + r.width << ", " << r.y + r.height << "]";
  return s.str();
}

SceneObject* FindBelow(SceneObject& root, const std::string& name) {
  for (Transform* child : root.GetTransform().Children()) {
    if (child->Owner().Name() == name) return &child->Owner();
    if (SceneObject* found = FindBelow(child->Owner(), name)) return found;
  }
  return nullptr;
}

// The real game's start scene, with the progress record pointing at one level, run until that
// level has loaded and its start screen has faded in.
class ShippedLevelGame {
 public:
  ShippedLevelGame(int number, const std::string& script = "") {
    auto prefs = OpenSqlitePrefs(dir.File("prefs.sqlite"));
    prefs->SetString("LevelInfo", "{\"CurrentLevelIndex\":" + std::to_string(number) + ",\"FakeLevelIndex\":0}");
    app.SetPrefs(std::move(prefs));
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR);
    Input::Of(app).SetScreenSize(540, 960);
    if (!script.empty())
      Input::Of(app).AddSource(
          std::make_unique<ScriptInput>(ScriptInput::Load(std::string(PINBALL_TEST_FIXTURES) + "/levels/" + script)));
    app.Scenes().LoadScene(0);
    for (int i = 0; i < 600 && loads.Count() == 0; ++i) app.Frame(testing_support::kFrame);
    app.RunFor(0.5);
  }

  testing_support::TempDir dir;
  Application app{testing_support::QuietOptions()};
  testing_support::EventRecorder<OhcLevelEvents::OnLoad> loads{app};
  testing_support::EventRecorder<OhcLevelEvents::OnSuccess> successes{app};
  testing_support::EventRecorder<OhcLevelEvents::OnFail> fails{app};
};

class LevelLooksTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelLooksTest, StartScreenTextsGoalLinesAndCountKeepClearOfThePieces) {
  ShippedLevelGame game(GetParam());
  ASSERT_EQ(game.loads.Count(), 1u);
  SceneObject* start = game.app.FindObject("StartScreen");
  SceneObject* goal = game.app.FindObject("Goal");
  ASSERT_TRUE(start && goal);
  ASSERT_TRUE(start->ActiveInHierarchy()) << "the start screen shows";
  const std::vector<UiRect> pieces = hud::PieceScreenRects(game.app);
  ASSERT_FALSE(pieces.empty());
  struct Text {
    SceneObject* root;
    const char* name;
  };
  std::vector<Text> texts = {Text{start, "Hint"}, Text{start, "StartPrompt"}, Text{start, "LevelNumber"},
                             Text{goal, "GoalLine"}, Text{goal, "GoalNote"}};
  if (SceneObject* count = game.app.FindObject("BallCounterLabel")) texts.push_back(Text{count, ""});
  for (const Text& t : texts) {
    SceneObject* o = *t.name ? FindBelow(*t.root, t.name) : t.root;
    ASSERT_NE(o, nullptr) << t.name;
    if (!o->ActiveInHierarchy()) continue;
    const UiRect text = o->GetComponent<RectTransform>()->ScreenRect();
    for (const UiRect& piece : pieces)
      EXPECT_FALSE(hud::Overlap(text, piece))
          << o->Name() << " " << Describe(text) << " covers a piece at " << Describe(piece);
  }
}

// The start screen's badge, hint and prompt read as one group: all shown, in that order from the
// top, none of them below the flippers' line, and a small gap apart, save where the place right
// above the next one is taken (by a piece or one of the level's texts); there the badge stands
// apart, in a free place of its own.
TEST_P(LevelLooksTest, StartScreenTextsReadAsOneGroupAboveTheFlippers) {
  ShippedLevelGame game(GetParam());
  SceneObject* start = game.app.FindObject("StartScreen");
  SceneObject* goal = game.app.FindObject("Goal");
  ASSERT_TRUE(start && goal && start->ActiveInHierarchy());
  const auto* layout = start->GetComponent<ClearViewLayout>();
  ASSERT_NE(layout, nullptr);
  const float flippers = hud::FlipperLine(game.app);
  EXPECT_GT(flippers, 0.0f) << "every level has flippers";
  std::vector<UiRect> taken = hud::PieceScreenRects(game.app);
  for (const char* name : {"GoalLine", "GoalNote"})
    if (SceneObject* o = FindBelow(*goal, name); o && o->ActiveInHierarchy())
      taken.push_back(o->GetComponent<RectTransform>()->ScreenRect());
  if (SceneObject* count = game.app.FindObject("BallCounterLabel"))
    taken.push_back(count->GetComponent<RectTransform>()->ScreenRect());
  std::vector<UiRect> column;
  for (const char* name : {"LevelNumber", "Hint", "StartPrompt"}) {
    SceneObject* o = FindBelow(*start, name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->ActiveInHierarchy()) << name << " is left out";
    column.push_back(o->GetComponent<RectTransform>()->ScreenRect());
    EXPECT_GE(column.back().y, flippers) << name << " " << Describe(column.back()) << " is below the flippers";
  }
  const float scale = FindBelow(*start, "Hint")->GetComponent<RectTransform>()->ScaleFactor();
  for (size_t i = 1; i < column.size(); ++i) {
    const UiRect &above = column[i - 1], &below = column[i];
    const float gap = above.y - (below.y + below.height);
    UiRect closer = above;
    closer.y = below.y + below.height + layout->groupGap * scale;
    bool blocked = false;
    for (const UiRect& r : taken) blocked = blocked || hud::Overlap(hud::Grown(closer, layout->margin * scale), r);
    if (i == 1 && blocked) continue;  // the badge stands apart
    EXPECT_GE(gap, 0.0f) << Describe(above) << " is not above " << Describe(below);
    if (gap <= 2.0f * layout->groupGap * scale) continue;
    EXPECT_TRUE(blocked) << Describe(above) << " is " << gap << " px above " << Describe(below)
                         << " though the place right above it is free";
  }
}

// Every level says what it asks for: a goal line, a marker on every duplicator gate (on the gate
// as the screen shows it) and, where a character must be kept safe or one lost ball loses, a note.
TEST_P(LevelLooksTest, MarksItsGoal) {
  ShippedLevelGame game(GetParam());
  SceneObject* goal = game.app.FindObject("Goal");
  ASSERT_NE(goal, nullptr);
  const auto* view = goal->GetComponent<LevelGoalView>();
  SceneObject* line = FindBelow(*goal, "GoalLine");
  SceneObject* note = FindBelow(*goal, "GoalNote");
  ASSERT_TRUE(view && line && note);
  EXPECT_TRUE(line->ActiveInHierarchy());
  EXPECT_FALSE(line->GetComponent<TextLabel>()->Text().empty());
  bool strict = game.app.FindObjectOfType<ChibiKiller>() || game.app.FindObjectOfType<LoseOnDestruction>();
  for (const DestructionArea* area : game.app.FindObjectsOfType<DestructionArea>())
    strict = strict || area->loseOnDestruction;
  EXPECT_EQ(note->ActiveInHierarchy(), strict);

  const std::vector<DuplicatorGate*> gates = game.app.FindObjectsOfType<DuplicatorGate>();
  EXPECT_EQ(view->MarkerCount(), gates.size());
  std::vector<UiRect> markers;
  for (Transform* marker : FindBelow(*goal, "Markers")->GetTransform().Children())
    if (marker->Owner().ActiveInHierarchy())
      markers.push_back(marker->Owner().GetComponent<RectTransform>()->ScreenRect());
  ASSERT_EQ(markers.size(), gates.size());
  const Camera& camera = *Camera::Main(game.app);
  for (DuplicatorGate* gate : gates) {
    const std::vector<UiRect> onScreen = hud::ScreenBounds(*gate->Owner().GetComponent<MeshRenderer>(), camera);
    bool marked = false;
    for (const UiRect& m : markers)
      for (const UiRect& part : onScreen) marked = marked || part.Contains(m.Center());
    EXPECT_TRUE(marked) << gate->Owner().Name() << " has no marker on it";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLooksTest, ::testing::Range(0, kLevels),
                         [](const auto& info) { return LevelName(info.param); });

// After a won level the balls stand where they were and fade, while the success screen shows.
TEST(LevelLooks, BallsKeepStillBehindTheSuccessScreen) {
  ShippedLevelGame game(1, "Level1.win.txt");
  for (int i = 0; i < 60 * 30 && game.successes.Count() == 0; ++i) game.app.Frame(testing_support::kFrame);
  ASSERT_EQ(game.successes.Count(), 1u);
  game.app.RunFor(0.1);
  std::vector<std::pair<Pinball*, Vec3>> balls;
  for (SceneObject* o : game.app.FindObjectsWithTag(Pinball::kTag))
    balls.emplace_back(o->GetComponent<Pinball>(), o->GetComponent<Pinball>()->Position());
  ASSERT_GE(balls.size(), 5u) << "the level is won with five balls";
  game.app.RunFor(2.0);
  EXPECT_EQ(game.app.FindObjectsWithTag(Pinball::kTag).size(), balls.size()) << "no ball drains behind the screen";
  for (const auto& [ball, at] : balls) {
    EXPECT_LT(glm::distance(ball->Position(), at), 1e-4f) << ball->Owner().Name();
    EXPECT_LT(ball->Owner().GetComponent<MeshRenderer>()->color.a, 0.5f);
  }
  EXPECT_TRUE(game.app.FindObject("SuccessScreen")->ActiveInHierarchy());
  EXPECT_FALSE(FindBelow(*game.app.FindObject("Goal"), "Panel")->ActiveInHierarchy()) << "the goal line goes";
}

// The same play with and without the still table: every publication up to and including the
// first outcome is the same, at the same frame.
struct TraceCase {
  int level;
  std::string script;
};

std::vector<nlohmann::json> TraceToOutcome(const std::string& assets, const TraceCase& c) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), trace = dir.File("trace.jsonl");
  OpenSqlitePrefs(prefs)->SetString("LevelInfo",
                                    "{\"CurrentLevelIndex\":" + std::to_string(c.level) + ",\"FakeLevelIndex\":0}");
  std::ostringstream out, err;
  const app::Options o =
      app::ParseOptions({"--headless", "--seconds", "25", "--assets", assets, "--prefs", prefs, "--trace", trace,
                         "--input", std::string(PINBALL_TEST_FIXTURES) + "/levels/" + c.script});
  EXPECT_EQ(app::RunGame(o, out, err), 0) << err.str();
  std::vector<nlohmann::json> lines;
  for (const nlohmann::json& line : testing_support::ReadTrace(trace)) {
    lines.push_back(line);
    const std::string e = line["event"];
    if (e == "OhcLevelEvents.OnSuccess" || e == "OhcLevelEvents.OnFail") return lines;
  }
  ADD_FAILURE() << "no outcome in " << c.script;
  return lines;
}

class StillTableTraceTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(StillTableTraceTest, ChangesNothingBeforeTheOutcome) {
  testing_support::TempDir dir;
  const std::filesystem::path assets = dir.Path() / "assets";
  std::filesystem::copy(PINBALL_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
  {
    std::ifstream in(assets / "scenes" / "Start.json");
    auto start = nlohmann::ordered_json::parse(in);
    auto& objects = start["objects"];
    const size_t before = objects.size();
    for (auto it = objects.begin(); it != objects.end();)
      it = (it->value("name", "") == "QuietTable") ? objects.erase(it) : it + 1;
    ASSERT_EQ(objects.size(), before - 1);
    std::ofstream(assets / "scenes" / "Start.json") << start.dump(1);
  }
  const std::vector<nlohmann::json> still = TraceToOutcome(PINBALL_ASSET_DIR, GetParam());
  const std::vector<nlohmann::json> moving = TraceToOutcome(assets.string(), GetParam());
  ASSERT_EQ(still.size(), moving.size());
  for (size_t i = 0; i < still.size(); ++i) EXPECT_EQ(still[i], moving[i]) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(Plays, StillTableTraceTest,
                         ::testing::Values(TraceCase{1, "Level1.win.txt"}, TraceCase{10, "Level10.win.txt"},
                                           TraceCase{12, "Level12.late_win.txt"}, TraceCase{13, "start_only.txt"}),
                         [](const auto& info) {
                           return LevelName(info.param.level) +
                                  (info.param.script == "start_only.txt" ? "_Lost" : "_Won");
                         });

}  // namespace
