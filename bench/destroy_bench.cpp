// Destroying every object of a scene at once: 16,000 objects against 1,000. The end-of-frame
// pass costs the same per object whatever the scene's size, so the ratio stays near 16.
// BM_DestroyAll times the requests and the end-of-frame pass; BM_DestroyAllInFrame the
// requests and a whole frame (whose other passes also visit every object).

#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"

namespace {

// A component with destruction hooks, as most of the game's have.
class Counted : public engine::Component {
 public:
  explicit Counted(int* hooks) : hooks_(hooks) {}
  void OnDisable() override { ++*hooks_; }
  void OnDestroy() override { ++*hooks_; }

 private:
  int* hooks_;
};

void Fill(engine::Scene& scene, int objects, int* hooks) {
  for (int i = 0; i < objects; ++i) scene.CreateObject("Ball").AddComponent<Counted>(hooks);
}

// Fills a scene with state.range(0) objects, destroys them all and lets `finish` carry the
// destruction out (the end-of-frame pass alone, or a whole frame).
template <class Finish>
void DestroyAll(benchmark::State& state, Finish finish, const char* leftOver) {
  engine::ApplicationOptions o;
  o.echoLog = false;
  engine::Application app(o);
  engine::Scene& scene = app.Scenes().CreateScene("Bench");
  int hooks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(scene, static_cast<int>(state.range(0)), &hooks);
    app.Frame(1.0 / 60.0);
    state.ResumeTiming();
    for (const auto& object : scene.Objects()) object->Destroy();
    finish(app);
    if (!scene.Objects().empty()) state.SkipWithError(leftOver);
  }
  benchmark::DoNotOptimize(hooks);
  state.counters["objects"] = static_cast<double>(state.range(0));
}

void BM_DestroyAll(benchmark::State& state) {
  DestroyAll(
      state, [](engine::Application& app) { app.FlushDestroyed(); }, "objects were left after the pass");
}
BENCHMARK(BM_DestroyAll)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_DestroyAllInFrame(benchmark::State& state) {
  DestroyAll(
      state, [](engine::Application& app) { app.Frame(1.0 / 60.0); }, "objects were left after the frame");
}
BENCHMARK(BM_DestroyAllInFrame)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_DestroyAll/16000", "BM_DestroyAll/1000"}, {"BM_DestroyAllInFrame/16000", "BM_DestroyAllInFrame/1000"}});
  return reporter.Run(argc, argv);
}
