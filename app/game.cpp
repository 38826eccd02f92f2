#include "app/game.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>

#include "app/autoplay.h"
#include "app/developer_mode.h"
#include "app/first_picture.h"
#include "app/game_types.h"
#include "app/scene_watch.h"
#include "app/trace.h"
#include "app/window_loop.h"
#include "core/bus/orv_message_bus.h"
#include "core/prefs/orv_encrypt_settings_asset.h"
#include "engine/core/application.h"
#include "engine/data/build_list.h"
#include "engine/data/load_error.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/script_input.h"
#include "level/events/ohc_level_events.h"
#include "level/services/ohc_level_load_status.h"
#include "level/views/ohc_end_level_view_base.h"
#include "services/analytics/analytics_sdk.h"
#include "services/analytics/sqlite_analytics_sdk.h"

namespace app {

namespace {

std::atomic<bool> stopRequested{false};

void OnStopSignal(int) { stopRequested = true; }

constexpr double kFrameTime = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 10.0;

// The library's encryption settings ship as a data asset; without it encryption stays off.
void ConfigureEncryption(engine::Application& app) {
  constexpr const char* kPath = "resources/OrvEncryptSettings.json";
  auto& resources = engine::Resources::Of(app);
  if (!std::filesystem::exists(resources.AssetDir() / kPath)) return;
  try {
    OrvEncryptUtil::Configure(resources.Load<OrvEncryptSettingsAsset>(kPath).Settings());
  } catch (const std::exception& e) {
    app.GetLog().Error(std::string(kPath) + ": " + e.what());
  }
}

// The analytics SDK's calls are recorded in a file beside the preference store; when it cannot
// be opened the game plays on without recording them.
void InstallAnalyticsRecorder(engine::Application& app, const std::string& prefsPath) {
  try {
    InstallAnalyticsSdk(app, std::make_unique<SqliteAnalyticsSdk>(AnalyticsRecordsPathFor(prefsPath), &app.GetLog()));
  } catch (const std::exception& e) {
    app.GetLog().Error(std::string(e.what()) + "; analytics are not recorded");
  }
}

// Prints one line per level outcome and counts them.
class OutcomeReporter {
 public:
  OutcomeReporter(std::ostream& out) : out_(out) {
    subs_.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnLoad>().Subscribe(
        [this](const OhcLevelEvents::OnLoad& e) { level_ = e.LevelScene.Name; }));
    subs_.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnSuccess>().Subscribe(
        [this](const OhcLevelEvents::OnSuccess&) { Report("won"); }));
    subs_.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnFail>().Subscribe(
        [this](const OhcLevelEvents::OnFail&) { Report("lost"); }));
  }
  ~OutcomeReporter() { subs_.Dispose(); }
  int Outcomes() const { return outcomes_; }

 private:
  void Report(const char* what) {
    ++outcomes_;
    const auto& t = engine::Application::Current().GetTime();
    out_ << "level " << (level_.empty() ? "?" : level_) << ": " << what << " at " << t.time << " s\n";
  }
  std::ostream& out_;
  engine::SubscriptionBag subs_;
  std::string level_;
  int outcomes_ = 0;
};

// The example scenes' names, or an error line (and false) when the build list is missing or broken.
bool ReadExamples(const std::filesystem::path& assets, std::vector<engine::BuildEntry>& examples, std::ostream& err) {
  if (!std::filesystem::is_regular_file(assets / kExamplesBuildFile)) {
    err << "pinball: no " << kExamplesBuildFile << " in the assets folder '" << assets.string()
        << "' (use --assets DIR)\n";
    return false;
  }
  try {
    examples = engine::ReadBuild(assets, kExamplesBuildFile);
  } catch (const engine::SceneLoadError& e) {
    err << e.what() << '\n';
    return false;
  }
  return true;
}

std::string Names(const std::vector<engine::BuildEntry>& build) {
  std::string names;
  for (const auto& entry : build) names += (names.empty() ? "" : ", ") + entry.name;
  return names;
}

// Level discovery takes every scene whose name ends in "Level" and a number for a level.
bool NamedLikeALevel(const std::string& name) { return std::regex_search(name, std::regex("Level\\d+$")); }

// The comment lines at the top of a recording: what it takes to play it again, the saved
// progress it starts from included (the level played depends on it).
std::vector<std::string> RecordingHeader(const Options& options, const std::filesystem::path& assets,
                                         const engine::PrefsStore& prefs) {
  const bool saved = prefs.HasKey("LevelInfo");
  const std::string progress = saved ? prefs.GetString("LevelInfo") : "";
  std::string replay = "pinball --headless --input " + options.record + " --seed " + std::to_string(options.seed);
  if (!options.assets.empty()) replay += " --assets " + assets.string();
  if (!options.scene.empty()) replay += " --scene " + options.scene;
  replay += " --prefs replay.sqlite";
  std::vector<std::string> header{
      "pinball input recording, made " + std::string(options.headless ? "headless" : "in a window") +
          (options.autoplay ? " with the bot" : "") + (options.input.empty() ? "" : " from " + options.input),
      "seed " + std::to_string(options.seed) + (options.scene.empty() ? "" : ", scene " + options.scene),
      "progress at the start: " + (saved ? "LevelInfo " + progress : "none (a new player)")};
  if (saved) header.push_back("play it again: pinball prefs set LevelInfo '" + progress + "' --prefs replay.sqlite");
  header.push_back(std::string(saved ? "then: " : "play it again: ") + replay + " (with no replay.sqlite yet)");
  return header;
}

}  // namespace

std::string AssetFolder(const Options& options) {
  if (!options.assets.empty()) return options.assets;
  return PINBALL_ASSET_DIR;
}

int RunExamples(const Options& options, std::ostream& out, std::ostream& err) {
  std::vector<engine::BuildEntry> examples;
  if (!ReadExamples(AssetFolder(options), examples, err)) return 1;
  for (const auto& entry : examples) out << entry.name << '\n';
  return 0;
}

int RunGame(const Options& options, std::ostream& out, std::ostream& err,
            const std::function<void(engine::Application&)>& afterFrame) {
  const std::filesystem::path assets = AssetFolder(options);
  const bool example = !options.scene.empty();
  int firstScene = 0;
  if (example) {
    // An example plays in a build of its own: the examples' list, so that loaders find the
    // examples by index and name, and no level flow.
    std::vector<engine::BuildEntry> examples;
    if (!ReadExamples(assets, examples, err)) return 1;
    auto it = std::find_if(examples.begin(), examples.end(), [&](const auto& e) { return e.name == options.scene; });
    if (it == examples.end()) {
      err << "pinball: no example scene '" << options.scene << "'; the examples are: " << Names(examples) << '\n';
      return 2;
    }
    firstScene = static_cast<int>(it - examples.begin());
  } else if (!std::filesystem::is_regular_file(assets / "build.json")) {
    err << "pinball: no build.json in the assets folder '" << assets.string() << "' (use --assets DIR)\n";
    return 1;
  }

  stopRequested = false;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  struct SignalsBack {
    ~SignalsBack() {
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
    }
  } signalsBack;
  // In a window, the window and its renderer open on a worker thread while the game sets
  // itself up and plays its first frames (the GL driver's start is the longest part of a launch).
  std::future<Screen> screen;
  if (!options.headless) screen = OpenScreenAsync(options);

  engine::ApplicationOptions appOptions;
  appOptions.seed = options.seed;
  // Only a player's windowed game reaches other machines; headless runs and the bot stay local.
  appOptions.remoteWebRequests = !options.headless && !options.autoplay;
  engine::Application app(appOptions);
  const std::string prefsPath = options.prefs.empty() ? engine::DefaultPrefsPath() : options.prefs;
  // A damaged store, or a file that is no store at all, must not block the game for good: it
  // is kept aside untouched and the game starts a fresh store with what could be read.
  engine::PrefsOpenOptions prefsOptions;
  prefsOptions.recoverDamagedFile = true;
  prefsOptions.onRecovered = [&app](const std::string& line) { app.GetLog().Warning(line); };
  app.SetPrefs(engine::OpenSqlitePrefs(prefsPath, prefsOptions));
  InstallAnalyticsRecorder(app, prefsPath);
  RegisterGameTypes(engine::TypeRegistry::Of(app));
  try {
    engine::UseAssetFolder(app, assets, example ? kExamplesBuildFile : engine::kBuildFile);
  } catch (const engine::SceneLoadError& e) {
    err << e.what() << '\n';
    return 1;
  }
  if (app.Scenes().SceneCountInBuild() == 0) {
    err << "pinball: build.json lists no scenes\n";
    return 1;
  }
  ConfigureEncryption(app);

  auto& input = engine::Input::Of(app);
  input.SetScreenSize(options.width, options.height);
  engine::ScriptInput* script = nullptr;
  if (!options.input.empty()) {
    try {
      script = &input.AddSource(std::make_unique<engine::ScriptInput>(engine::ScriptInput::Load(options.input)));
    } catch (const std::exception& e) {
      err << "pinball: " << e.what() << '\n';
      return 1;
    }
  }
  AutoplayInput* bot = nullptr;
  if (options.autoplay) {
    auto source = std::make_unique<AutoplayInput>(app);
    bot = source.get();
    input.AddSource(std::move(source));
  }
  // Whatever the sources push (the window's too) is recorded from the first frame on.
  std::unique_ptr<engine::InputRecorder> recorder;
  if (!options.record.empty()) {
    try {
      recorder =
          std::make_unique<engine::InputRecorder>(input, options.record, RecordingHeader(options, assets, app.Prefs()));
    } catch (const std::exception& e) {
      err << "pinball: " << e.what() << '\n';
      return 1;
    }
  }
  // Developer mode: on from the start with --gizmos; in a window its key turns it on later.
  if (options.gizmos)
    DeveloperMode::Of(app).SetMode(GizmoMode::All);
  else if (!options.headless)
    DeveloperMode::Of(app);

  // The level (not the start scene) is reloaded when its files change; an example scene is its whole build.
  // A level reloaded from its end screen starts over: the end screens go.
  if (options.watch)
    SceneWatch::Of(app).SetSettings({.firstWatchedBuildIndex = example ? 0 : 1, .beforeReload = [&app] {
                                       for (OhcEndLevelViewBase* view : app.FindObjectsOfType<OhcEndLevelViewBase>())
                                         view->Hide();
                                     }});

  std::unique_ptr<TraceWriter> trace;
  if (!options.trace.empty()) trace = std::make_unique<TraceWriter>(app, options.trace);
  OutcomeReporter outcomes(out);

  const auto firstLoad = app.Scenes().LoadScene(firstScene);
  int code = 0;
  if (options.headless) {
    const double seconds = options.seconds.value_or(options.levels ? 1e9 : kDefaultHeadlessSeconds);
    const OhcLevelLoadStatus& levelLoads = OhcLevelLoadStatus::Of(app);
    // However short the run, it lasts until the start has settled, so that the last frame (a
    // screenshot) shows the first level and never the empty frame before it.
    FirstPicture firstPicture(app);
    bool settled = false;
    while ((!settled || app.GetTime().time < seconds - 1e-9) && !app.QuitRequested() && !stopRequested) {
      // A recording of a window's session gives the lengths its frames had.
      const std::optional<double> recorded = script ? script->FrameLength(app.GetTime().time) : std::nullopt;
      app.Frame(recorded.value_or(kFrameTime));
      if (afterFrame) afterFrame(app);
      if (!settled) settled = firstPicture.Ready();
      if (settled && options.exitAfterFirstFrame) break;
      if (options.levels && outcomes.Outcomes() >= *options.levels) break;
      // Nothing would ever happen again: a headless run ends with the error instead.
      if (firstLoad->failed || levelLoads.NoLevelLoads()) {
        err << "pinball: "
            << (firstLoad->failed ? "the first scene could not be loaded: " + firstLoad->error : levelLoads.Error())
            << '\n';
        code = 1;
        break;
      }
    }
    // Headless runs draw nothing but the last frame, and that only for a screenshot.
    if (!options.screenshot.empty() && !WriteHeadlessScreenshot(app, options, options.screenshot, err)) code = 1;
  } else {
    // In a window the game runs until it is closed, unless --seconds or --levels end it.
    const double seconds = options.seconds.value_or(1e300);
    code = RunWindowLoop(
        app, options, [] { return stopRequested.load(); },
        [&] {
          return app.GetTime().time >= seconds - 1e-9 || (options.levels && outcomes.Outcomes() >= *options.levels);
        },
        out, err, std::move(screen));
  }
  // What the bot did, for the balance runs that count its taps.
  if (bot)
    out << "pinball: the bot made " << bot->FlipperTaps() << " flipper taps and let " << bot->MissedApproaches()
        << " approaches go\n";
  app.Quit();
  out << "pinball: ran " << app.GetTime().frameCount << " frames (" << app.GetTime().time << " s of game time)\n";
  return code;
}

int RunValidate(const Options& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path assets = AssetFolder(options);
  engine::ApplicationOptions appOptions;
  appOptions.echoLog = false;
  engine::Application app(appOptions);
  RegisterGameTypes(engine::TypeRegistry::Of(app));
  // The examples are checked with the game when the assets folder has them.
  const bool hasExamples = std::filesystem::is_regular_file(assets / kExamplesBuildFile);
  std::vector<std::string> buildFiles{engine::kBuildFile};
  if (hasExamples) buildFiles.push_back(kExamplesBuildFile);
  std::vector<engine::LoadProblem> problems = engine::ValidateBuild(app, assets, buildFiles);
  std::vector<engine::LoadProblem> ignored;
  std::vector<engine::BuildEntry> examples;
  if (hasExamples) {
    examples = engine::ReadBuild(assets, ignored, kExamplesBuildFile);
    for (const auto& entry : examples)
      if (NamedLikeALevel(entry.name))
        problems.push_back({kExamplesBuildFile, "/scenes",
                            "the example scene '" + entry.name + "' (" + entry.path +
                                ") is named like a level ('Level' and a number at the end); the level flow would "
                                "take it for a level, so give it another name"});
  }
  for (const auto& p : problems) err << p.ToString() << '\n';
  if (!problems.empty()) {
    err << "pinball validate: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in "
        << assets.string() << '\n';
    return 1;
  }
  const size_t scenes = engine::ReadBuild(assets, ignored).size();
  out << "pinball validate: " << scenes << (scenes == 1 ? " scene" : " scenes");
  if (hasExamples)
    out << " and " << examples.size() << (examples.size() == 1 ? " example scene" : " example scenes");
  else
    out << " (no " << kExamplesBuildFile << ")";
  out << " in " << assets.string() << " are sound\n";
  return 0;
}

}  // namespace app
