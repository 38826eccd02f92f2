// --watch: the real game, headless, on a copy of the shipped assets; the level's files are
// edited between frames as a designer saving in an editor would.

#include "app/scene_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"
#include "gameplay/ball/pinball.h"
#include "level/events/ohc_level_events.h"
#include "level/views/ohc_end_level_view_base.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A level scene that is loaded and not on its way out, or null.
const engine::Scene* CurrentLevel(engine::Application& app) {
  if (app.Scenes().HasPendingLoads()) return nullptr;
  for (const engine::Scene* scene : app.Scenes().LoadedScenes())
    if (scene->BuildIndex() > 0) return scene;
  return nullptr;
}

// The game on a copy of the assets with --watch; `step` runs after every frame and returns
// false once it is done.
struct WatchedGame {
  testing_support::TempDir dir;
  std::filesystem::path assets = dir.Path() / "assets";
  std::string out, err;
  int code = 0;

  WatchedGame() { std::filesystem::copy(PINBALL_ASSET_DIR, assets, std::filesystem::copy_options::recursive); }

  void Run(const std::function<bool(engine::Application&)>& step, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"--headless", "--watch",       "--seconds", "120",
                                  "--assets",   assets.string(), "--prefs",   dir.File("prefs.sqlite")};
    args.insert(args.end(), more.begin(), more.end());
    const app::Options o = app::ParseOptions(args);
    std::ostringstream o1, o2;
    code = app::RunGame(o, o1, o2, [&](engine::Application& app) {
      // Each frame looks at the files (the game's own pace is every half second of real time).
      app::SceneWatchSettings settings = app::SceneWatch::Of(app).Settings();
      settings.pollSeconds = 0.0;
      app::SceneWatch::Of(app).SetSettings(settings);
      if (!step(app)) app.RequestQuit();
    });
    out = o1.str();
    err = o2.str();
  }
};

TEST(SceneWatch, EditsReloadTheLevelABrokenOneKeepsItAndIsShownUntilTheNextGoodSave) {
  WatchedGame game;
  int stage = 0, waited = 0, loads = 0, shownLoads = 0;
  size_t errorsBefore = 0;
  std::string loggedError;
  std::filesystem::path sceneFile;
  nlohmann::ordered_json scene;
  std::string level, brokenNotice;
  engine::Subscription onLoad;
  auto edit = [&](const std::function<void(nlohmann::ordered_json&)>& change) {
    nlohmann::ordered_json copy = scene;
    change(copy);
    Write(sceneFile, copy.dump(1));
  };
  game.Run([&](engine::Application& app) -> bool {
    if (onLoad.IsDisposed())
      onLoad = app.Broker().Subscribe<OhcLevelEvents::OnLoad>([&](const OhcLevelEvents::OnLoad&) { ++loads; });
    app::SceneWatch& watch = app::SceneWatch::Of(app);
    const engine::Scene* current = CurrentLevel(app);
    if (++waited > 600) {
      ADD_FAILURE() << "stage " << stage << " did not happen; notice: " << watch.Notice();
      return false;
    }
    if (!current) return true;
    switch (stage) {
      case 0:  // the first level runs: a marker is added to its file
        level = current->Name();
        sceneFile = game.assets / current->Path();
        EXPECT_EQ(current->SourceFiles().front(), current->Path());
        EXPECT_NE(std::find(current->SourceFiles().begin(), current->SourceFiles().end(), "templates/Ball.json"),
                  current->SourceFiles().end());
        scene = nlohmann::ordered_json::parse(Slurp(sceneFile));
        shownLoads = loads;
        edit([](auto& j) { j["objects"].push_back({{"name", "WatchMarker"}}); });
        stage = 1, waited = 0;
        return true;
      case 1:  // ... and the level reloads in place with it
        if (!app.FindObject("WatchMarker")) return true;
        EXPECT_EQ(current->Name(), level);
        EXPECT_EQ(watch.Reloads(), 1);
        EXPECT_EQ(watch.Notice(), "");
        EXPECT_EQ(loads, shownLoads + 1) << "the level flow announced the reload";
        errorsBefore = app.GetLog().Count(engine::LogLevel::Error);
        // A broken save: a component type that does not exist.
        edit([](auto& j) {
          j["objects"].push_back({{"name", "WatchMarker"}, {"components", {{{"type", "Pinbal"}}}}});
        });
        stage = 2, waited = 0;
        return true;
      case 2: {  // the old level plays on, and the notice says what validate says
        if (watch.Notice().empty()) return true;
        brokenNotice = watch.Notice();
        EXPECT_EQ(watch.Reloads(), 1);
        EXPECT_NE(app.FindObject("WatchMarker"), nullptr) << "the old level is still there";
        EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), errorsBefore + 1);
        loggedError = app.GetLog().Entries().back().message;
        const engine::SceneObject* notice = app.FindObject("WatchNotice");
        EXPECT_TRUE(notice && notice->ActiveInHierarchy());
        const auto labels = app.FindObjectsOfType<engine::TextLabel>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](auto* l) { return l->Text() == brokenNotice; }));
        stage = 3, waited = 0;
        return true;
      }
      case 3:  // frames go on with the old level for a while; then the fix is saved
        EXPECT_EQ(watch.Notice(), brokenNotice) << "nothing new was tried";
        if (waited < 30) return true;
        EXPECT_EQ(watch.Reloads(), 1);
        edit([](auto& j) { j["objects"].push_back({{"name", "WatchMarker2"}}); });
        stage = 4, waited = 0;
        return true;
      case 4:  // the good save loads and the notice goes
        if (!app.FindObject("WatchMarker2")) return true;
        EXPECT_EQ(watch.Reloads(), 2);
        EXPECT_EQ(watch.Notice(), "");
        EXPECT_EQ(app.FindObject("WatchNotice"), nullptr) << "hidden";
        // A template the level copies changes too: the ball's speed limit.
        {
          const std::filesystem::path ball = game.assets / "templates/Ball.json";
          std::string text = Slurp(ball);
          const size_t at = text.find("\"maximumSpeed\": 30");
          if (at == std::string::npos) {
            ADD_FAILURE() << "the ball template has no speed limit of 30";
            return false;
          }
          Write(ball, text.replace(at, 18, "\"maximumSpeed\": 12"));
        }
        stage = 5, waited = 0;
        return true;
      case 5: {
        if (watch.Reloads() < 3) return true;
        const auto* ball = app.FindWithTag(Pinball::kTag);
        if (!ball) return true;
        EXPECT_FLOAT_EQ(ball->GetComponent<Pinball>()->maximumSpeed, 12.0f);
        return false;
      }
    }
    return false;
  });
  onLoad.Dispose();
  EXPECT_EQ(stage, 5);
  EXPECT_EQ(game.code, 0) << game.err;

  // The notice gives the problem in validate's words.
  std::ostringstream vout, verr;
  app::Options vo = app::ParseOptions({"validate", "--assets", game.assets.string()});
  edit([](auto& j) { j["objects"].push_back({{"name", "WatchMarker"}, {"components", {{{"type", "Pinbal"}}}}}); });
  EXPECT_EQ(app::RunValidate(vo, vout, verr), 1);
  std::istringstream problems(verr.str());
  std::string first;
  std::getline(problems, first);
  EXPECT_EQ(brokenNotice, level + " was not reloaded:\n" + first);
  EXPECT_EQ(loggedError, level + " was not reloaded (" + sceneFile.lexically_relative(game.assets).generic_string() +
                             " changed); it plays on as it was:\n" + first);
}

TEST(SceneWatch, ALevelSavedWhileItsEndScreenShowsStartsOver) {
  WatchedGame game;
  int stage = 0, waited = 0, starts = 0;
  double decidedAt = -1.0;
  engine::SubscriptionBag subs;
  game.Run(
      [&](engine::Application& app) -> bool {
        if (subs.Count() == 0) {
          subs.Add(app.Broker().Subscribe<OhcLevelEvents::OnStart>([&](const OhcLevelEvents::OnStart&) { ++starts; }));
          auto decided = [&app, &decidedAt] {
            if (decidedAt < 0.0) decidedAt = app.GetTime().time;
          };
          subs.Add(
              app.Broker().Subscribe<OhcLevelEvents::OnSuccess>([=](const OhcLevelEvents::OnSuccess&) { decided(); }));
          subs.Add(app.Broker().Subscribe<OhcLevelEvents::OnFail>([=](const OhcLevelEvents::OnFail&) { decided(); }));
        }
        const engine::Scene* current = CurrentLevel(app);
        if (++waited > 2400) {
          ADD_FAILURE() << "stage " << stage << " did not happen";
          return false;
        }
        const size_t endScreens = app.FindObjectsOfType<OhcEndLevelViewBase>().size();
        // The bot decided the level and its end screen is up (0.75 s later), before the bot presses
        // a button (at least 0.5 s after that): the level file is saved.
        if (stage == 0 && current && decidedAt >= 0.0 && app.GetTime().time > decidedAt + 0.85) {
          EXPECT_EQ(endScreens, 1u);
          const std::filesystem::path file = game.assets / current->Path();
          nlohmann::ordered_json scene = nlohmann::ordered_json::parse(Slurp(file));
          scene["objects"].push_back({{"name", "WatchMarker"}});
          Write(file, scene.dump(1));
          starts = 0;
          stage = 1, waited = 0;
        } else if (stage == 1 && app.FindObject("WatchMarker")) {
          stage = 2, waited = 0;
        } else if (stage == 2 && waited > 20) {  // the screens' fades last 0.25 s
          EXPECT_EQ(endScreens, 0u) << "the end screen went with the old level";
          stage = 3, waited = 0;
        } else if (stage == 3 && starts > 0) {
          EXPECT_EQ(starts, 1) << "the bot started the reloaded level from its start screen";
          return false;
        }
        return true;
      },
      {"--autoplay", "--seed", "4"});
  subs.Dispose();
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(game.code, 0) << game.err;
}

TEST(SceneWatch, TheOptionIsCheckedOnTheCommandLine) {
  EXPECT_TRUE(app::ParseOptions({"--watch"}).watch);
  EXPECT_FALSE(app::ParseOptions({}).watch);
  EXPECT_THROW(app::ParseOptions({"prefs", "list", "--watch"}), app::UsageError);
}

}  // namespace
