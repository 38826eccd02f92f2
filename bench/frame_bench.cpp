// The cost of a headless frame with 1,000 idle behaviour components, against a plain loop that
// calls the same hooks of the same components directly: four every-physics-step hooks (a frame of
// 1/60 s holds four steps of 1/240 s), then every-frame and after-every-frame hooks. The plain loop
// is the least a frame can cost; the ratio is what the engine's frame adds to it.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/ratio_reporter.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStepsPerFrame = 4;  // the default fixed step is 1/240 s

// A behaviour with every per-frame hook, doing nothing.
class Idle : public engine::Component {
 public:
  void Update() override {}
  void LateUpdate() override {}
  void FixedUpdate() override {}
};

void BM_Frame(benchmark::State& state) {
  engine::ApplicationOptions o;
  o.echoLog = false;
  engine::Application app(o);
  engine::Scene& scene = app.Scenes().CreateScene("Bench");
  for (int i = 0; i < state.range(0); ++i) scene.CreateObject("Idle").AddComponent<Idle>();
  app.Frame(kFrame);  // starts
  for (auto _ : state) app.Frame(kFrame);
  state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same components, made the same way (one object each, in a scene), their hooks called from a
// plain list through the base class, as the frame calls them.
void BM_DirectHooks(benchmark::State& state) {
  engine::ApplicationOptions o;
  o.echoLog = false;
  engine::Application app(o);
  engine::Scene& scene = app.Scenes().CreateScene("Bench");
  std::vector<engine::Component*> components;
  for (int i = 0; i < state.range(0); ++i) components.push_back(&scene.CreateObject("Idle").AddComponent<Idle>());
  app.Frame(kFrame);  // starts
  for (auto _ : state) {
    for (int s = 0; s < kStepsPerFrame; ++s)
      for (engine::Component* c : components) c->FixedUpdate();
    for (engine::Component* c : components) c->Update();
    for (engine::Component* c : components) c->LateUpdate();
    benchmark::ClobberMemory();
  }
  state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DirectHooks)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::RatioReporter reporter({{"BM_Frame/1000", "BM_DirectHooks/1000"}, {"BM_Frame/1000", "BM_Frame/0"}});
  return reporter.Run(argc, argv);
}
