/*
 * Lets eight threads ask for a singleton at the same moment and checks that they all get one
 * instance, built by a single constructor call. The constructors count themselves in atomics that
 * SetUp clears before each test. SetUp also loads a scene and runs a frame, so the application is
 * under way before any thread asks. The same probe serves a global singleton and a loaded-asset
 * singleton.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "core/services/orv_asset_singleton_base.h"
#include "core/services/orv_global_singleton_base.h"
#include "engine/core/application.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// How many instances of each class were made in the running test.
std::atomic<int> madeServices{0};
std::atomic<int> madeSettings{0};

class CountedService : public OrvGlobalSingletonBase<CountedService> {
 public:
  // Atomic because the constructor may run on whichever thread asks first, or on several if the
  // guard under test fails.
  CountedService() { madeServices.fetch_add(1); }
};

class CountedSettings : public OrvLoadedCustomAssetSingletonBase<CountedSettings> {
 public:
  CountedSettings() { madeSettings.fetch_add(1); }
};

// Every thread waits at the latch, then asks at once; the answers are kept per thread.
template <class Ask>
std::vector<void*> AskFromThreads(int threads, Ask ask) {
  // Sized up front: each thread writes only its own slot, so the vector needs no lock and never
  // reallocates.
  std::vector<void*> answers(threads, nullptr);
  std::latch start(threads);
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i)
    workers.emplace_back([&, i] {
      // Starting threads takes time; without the latch the first could have its answer before the
      // last exists, and no race would be tried.
      start.arrive_and_wait();
      answers[i] = ask();
    });
  // The workers hold references to these locals, so they must end before the function returns.
  for (auto& w : workers) w.join();
  return answers;
}

class SingletonThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    madeServices = 0;
    madeSettings = 0;
    app.Scenes().LoadScene(0);
    app.Frame(kFrame);
  }
  Application app{testing_support::QuietOptions()};
  engine::CodeSceneSource& source = testing_support::UseCodeBuild(app, {"First"});
};

TEST_F(SingletonThreadsTest, ConcurrentFirstAccessMakesOneInstanceForAll) {
  const auto services = AskFromThreads(8, [] { return static_cast<void*>(CountedService::Instance()); });
  const auto settings = AskFromThreads(8, [] { return static_cast<void*>(CountedSettings::Instance()); });
  ASSERT_NE(services.front(), nullptr);
  ASSERT_NE(settings.front(), nullptr);
  for (void* answer : services) EXPECT_EQ(answer, services.front());
  for (void* answer : settings) EXPECT_EQ(answer, settings.front());
  // Equal pointers alone would not reveal a second instance that was made and then dropped.
  EXPECT_EQ(madeServices.load(), 1);
  EXPECT_EQ(madeSettings.load(), 1);
  // The main thread sees the same instances afterwards.
  EXPECT_EQ(static_cast<void*>(CountedService::Instance()), services.front());
  EXPECT_EQ(static_cast<void*>(CountedSettings::Instance()), settings.front());
}

}  // namespace
