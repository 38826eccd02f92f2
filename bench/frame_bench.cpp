// The cost of a headless frame with 1,000 idle behaviour components, against an empty frame.

#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"

namespace {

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
  app.Frame(1.0 / 60.0);  // starts
  for (auto _ : state) app.Frame(1.0 / 60.0);
  state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::RatioReporter reporter({std::pair<std::string, std::string>{"BM_Frame/1000", "BM_Frame/0"}});
  return reporter.Run(argc, argv);
}
