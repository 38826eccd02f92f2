// A bus publication to 8 subscribers against eight direct std::function calls.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"

namespace {

// Times one event reaching the same summing handlers by three routes: a plain loop over
// std::function objects, the bus with one event reused, and the bus with a new event per
// publication. Each handler adds the event's points to a local sum, so the work per delivery
// matches and the differences come from dispatch and event creation. The main function then pairs
// each bus timing with the direct one.
class Scored : public OrvBaseEvent {
 public:
  static constexpr std::string_view kEventName = "Scored";
  int points = 1;
};

void BM_DirectCalls(benchmark::State& state) {
  int sum = 0;
  std::vector<std::function<void(const Scored&)>> handlers;
  for (int i = 0; i < state.range(0); ++i) handlers.emplace_back([&sum](const Scored& e) { sum += e.points; });
  auto e = std::make_shared<Scored>();
  for (auto _ : state) {
    for (auto& h : handlers) h(*e);
    // Keeps the compiler from discarding the additions as unused; with 8 handlers each pass adds
    // 8.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DirectCalls)->Arg(8);

void BM_BusPublish(benchmark::State& state) {
  engine::ApplicationOptions o;
  o.echoLog = false;
  engine::Application app(o);
  int sum = 0;
  // Declared after sum and app, so destroyed before both; the handlers hold a reference to sum.
  std::vector<engine::Subscription> subs;
  for (int i = 0; i < state.range(0); ++i)
    subs.push_back(OrvMessageBus::OnEvent<Scored>().Subscribe([&sum](const Scored& e) { sum += e.points; }));
  auto e = std::make_shared<Scored>();
  for (auto _ : state) {
    OrvMessageBus::Publish<Scored>(e);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BusPublish)->Arg(8);

// With the event made by the publisher each time, as the game does.
void BM_BusPublishNewEvent(benchmark::State& state) {
  engine::ApplicationOptions o;
  o.echoLog = false;
  engine::Application app(o);
  int sum = 0;
  std::vector<engine::Subscription> subs;
  for (int i = 0; i < state.range(0); ++i)
    subs.push_back(OrvMessageBus::OnEvent<Scored>().Subscribe([&sum](const Scored& e) { sum += e.points; }));
  for (auto _ : state) {
    // Constructing the event falls inside the timed loop here.
    OrvMessageBus::Publish(Scored());
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BusPublishNewEvent)->Arg(8);

}  // namespace

int main(int argc, char** argv) {
  // These names must match the registered ones, where Arg(8) appends "/8"; change both together.
  bench_support::RatioReporter reporter(
      {{"BM_BusPublish/8", "BM_DirectCalls/8"}, {"BM_BusPublishNewEvent/8", "BM_DirectCalls/8"}});
  return reporter.Run(argc, argv);
}
