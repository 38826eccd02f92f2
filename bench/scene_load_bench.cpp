// Loading a generated scene of 500 objects (read, check and build into a fresh scene)
// against parsing the same JSON text with nlohmann alone, into the order-keeping document
// the loader uses (the baseline) and into the key-sorted one; then the load and the parse by
// turns in one benchmark (its "ratio" counter), which a machine whose load changes between
// benchmarks moves less.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/cpu_seconds.h"
#include "bench/ratio_reporter.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/reflection.h"
#include "engine/data/resources.h"

namespace {

using namespace engine;

enum class Shape { Round, Square, Star };

}  // namespace

ENGINE_ENUM_MEMBERS(Shape, Round, Square, Star)

namespace {

class Bouncer : public Component {
 public:
  float strength = 1.0f;
  int points = 10;
  Vec3 push{0.0f};
  Shape shape = Shape::Round;
  std::string label;
  Ref<SceneObject> next;
  static void Reflect(TypeBuilder<Bouncer>& t) {
    t.Field("strength", &Bouncer::strength)
        .Field("points", &Bouncer::points)
        .Field("push", &Bouncer::push)
        .Field("shape", &Bouncer::shape)
        .Field("label", &Bouncer::label)
        .Field("next", &Bouncer::next);
  }
};

class Glow : public Component {
 public:
  Color color;
  std::vector<float> steps;
  Ref<Bouncer> owner;
  static void Reflect(TypeBuilder<Glow>& t) {
    t.Field("color", &Glow::color).Field("steps", &Glow::steps).Field("owner", &Glow::owner);
  }
};

// 250 objects with a child each: transforms, two components, references back and forth.
std::string MakeScene(int pairs) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-5.0f, 5.0f);
  Json objects = Json::array();
  for (int i = 0; i < pairs; ++i) {
    const std::string id = "b" + std::to_string(i);
    Json bouncer = {{"type", "Bouncer"},
                    {"strength", u(rng)},
                    {"points", i},
                    {"push", {u(rng), u(rng), 0}},
                    {"shape", i % 2 ? "Square" : "Star"},
                    {"label", "bumper " + std::to_string(i)},
                    {"next", {{"ref", "b" + std::to_string((i + 1) % pairs)}}}};
    Json glow = {{"type", "Glow"},
                 {"color", "#ffcc00"},
                 {"steps", {0.1, 0.5, 1.0}},
                 {"owner", {{"ref", id}, {"component", "Bouncer"}}}};
    Json child = {{"name", "Light"}, {"position", {0, 0.5, 0}}, {"components", {glow}}};
    objects.push_back({{"id", id},
                       {"name", "Bumper" + std::to_string(i)},
                       {"tag", "Bumper"},
                       {"position", {u(rng), u(rng), 0}},
                       {"rotation", {0, 0, u(rng) * 10}},
                       {"scale", {1, 1, 1}},
                       {"components", {bouncer}},
                       {"children", {child}}});
  }
  return Json{{"objects", objects}}.dump(2);
}

struct Fixture {
  Fixture() {
    dir = std::filesystem::temp_directory_path() / ("pinball-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "scenes");
    text = MakeScene(250);
    std::ofstream(dir / "scenes/Bench.json") << text;
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::string text;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ParseSceneJson(benchmark::State& state) {
  const std::string& text = Shared().text;
  for (auto _ : state) {
    Json j = Json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSceneJson)->Unit(benchmark::kMillisecond);

// The same with nlohmann's key-sorted document, for comparison.
void BM_ParseSceneJsonSorted(benchmark::State& state) {
  const std::string& text = Shared().text;
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSceneJsonSorted)->Unit(benchmark::kMillisecond);

ApplicationOptions Quiet() {
  ApplicationOptions options;
  options.echoLog = false;
  return options;
}

// An application that knows the bench's component classes and its assets folder.
struct BenchApp {
  BenchApp() : app(Quiet()) {
    auto& registry = TypeRegistry::Of(app);
    registry.Register<Bouncer>("Bouncer");
    registry.Register<Glow>("Glow");
    Resources::Of(app).SetAssetDir(Shared().dir);
  }
  Application app;
};

// The same with a scene source, made once the application is set up.
struct Loader : BenchApp {
  JsonSceneSource source{app};
};

void BM_LoadScene(benchmark::State& state) {
  Loader loader;
  Application& app = loader.app;
  JsonSceneSource& source = loader.source;
  size_t objects = 0;
  for (auto _ : state) {
    auto scene = std::make_unique<Scene>(app, "Bench", "scenes/Bench.json", 0);
    source.Build(*source.Prepare("scenes/Bench.json"), *scene);
    objects = scene->Objects().size();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  if (objects != 500) state.SkipWithError("the scene did not load 500 objects");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Shared().text.size()));
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// The two by turns in each iteration, each timed on its own: a load and a parse see the same
// machine, however its load changes through the run. The "ratio" counter is load over parse.
void BM_LoadVsParseInTurn(benchmark::State& state) {
  Loader loader;
  Application& app = loader.app;
  JsonSceneSource& source = loader.source;
  const std::string& text = Shared().text;
  double loadSeconds = 0.0, parseSeconds = 0.0;
  size_t objects = 0;
  for (auto _ : state) {
    const double t0 = bench_support::CpuSeconds();
    {
      Json j = Json::parse(text);
      benchmark::DoNotOptimize(j);
    }
    const double t1 = bench_support::CpuSeconds();
    auto scene = std::make_unique<Scene>(app, "Bench", "scenes/Bench.json", 0);
    source.Build(*source.Prepare("scenes/Bench.json"), *scene);
    const double t2 = bench_support::CpuSeconds();
    objects = scene->Objects().size();
    scene.reset();
    parseSeconds += t1 - t0;
    loadSeconds += t2 - t1;
  }
  if (objects != 500) state.SkipWithError("the scene did not load 500 objects");
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loadSeconds / n * 1e3;
  state.counters["parse_ms"] = parseSeconds / n * 1e3;
  state.counters["ratio"] = parseSeconds > 0.0 ? loadSeconds / parseSeconds : 0.0;
}
BENCHMARK(BM_LoadVsParseInTurn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_LoadScene", "BM_ParseSceneJson"}, {"BM_LoadScene", "BM_ParseSceneJsonSorted"}});
  return reporter.Run(argc, argv);
}
