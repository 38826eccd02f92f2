// Web requests through the application: delivered on the main thread, awaited by routines,
// cancelled by letting go, local-only unless the application allows more, and safe teardown.

#include "engine/core/web_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/scene_object.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Has no behaviour of its own; it gives the tests a component on which to start a routine.
class Host : public Component {};

// Tests done() before each frame, so a condition that already holds runs no frame. The five
// seconds are real time on a steady clock, not frame time, and the false it returns turns a stuck
// transfer into a failed assertion instead of a hang.
template <class Fn>
bool RunUntil(Application& app, Fn done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    app.Frame(kFrame);
    // Transfers proceed on other threads, so a short pause gives them time instead of spinning
    // through frames.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

TEST(WebRequests, ARoutineAwaitsTheAnswerOnTheMainThread) {
  LoopbackHttpServer server;
  server.Route("/hello", HttpReply{200, "text/plain", "hi there"});
  Application app(testing_support::QuietOptions());
  Host& host = app.CreateObject("Host").AddComponent<Host>();
  std::vector<std::string> seen;
  const std::thread::id mainThread = std::this_thread::get_id();
  // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps its
  // parameters in its own frame, while captures would live in the lambda object, which is gone at
  // the end of this statement, before the routine resumes.
  host.StartRoutine(
      [](WebRequests& web, std::string url, std::vector<std::string>& out, std::thread::id main) -> Routine {
        // Both requests start before the first wait, so the second answer may arrive while the
        // routine still waits for the first.
        WebRequest ok = web.GetText(url + "/hello");
        WebRequest missing = web.GetText(url + "/nothing");
        co_await ok.Wait();
        co_await missing.Wait();
        out.push_back(ok.Failed() ? "failed" : ok.Text());
        out.push_back(missing.Error() + " " + std::to_string(missing.Status()));
        out.push_back(std::this_thread::get_id() == main ? "main" : "worker");
      }(WebRequests::Of(app), server.Url(""), seen, mainThread));
  ASSERT_TRUE(RunUntil(app, [&] { return seen.size() == 3; }));
  // The path without a route gives the error text "HTTP error 404", and the routine appends the
  // status, hence the number twice.
  EXPECT_EQ(seen, (std::vector<std::string>{"hi there", "HTTP error 404 404", "main"}));
  EXPECT_EQ(WebRequests::Of(app).InFlight(), 0u);
}

TEST(WebRequests, OnlyHttpAndOnlyThisMachineUnlessAllowed) {
  Application app(testing_support::QuietOptions());
  auto& web = WebRequests::Of(app);
  struct Case {
    const char* url;
    const char* error;
  };
  // Schemes are compared without regard to case, and an http address with an empty host is refused
  // like a wrong scheme. The last two have an allowed scheme but name another host.
  const Case cases[] = {
      {"file:///etc/passwd", "only http and https"}, {"FILE:///etc/passwd", "only http and https"},
      {"ftp://127.0.0.1/x", "only http and https"},  {"gopher://127.0.0.1/x", "only http and https"},
      {"http:///etc/passwd", "only http and https"}, {"/etc/passwd", "only http and https"},
      {"http://10.255.255.1/", "not this machine"},  {"http://[2001:db8::1]/", "not this machine"},
  };
  std::vector<WebRequest> requests;
  // The handles stay in the vector because dropping one would cancel its request.
  for (const Case& c : cases) requests.push_back(web.GetText(c.url));
  ASSERT_TRUE(RunUntil(app, [&] {
    return std::all_of(requests.begin(), requests.end(), [](const WebRequest& r) { return r.IsDone(); });
  }));
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_TRUE(requests[i].Failed());
    EXPECT_NE(requests[i].Error().find(cases[i].error), std::string::npos) << requests[i].Error();
  }
}

TEST(WebRequests, LettingGoCancelsTheTransfer) {
  LoopbackHttpServer server;
  server.Route("/slow", HttpReply{200, "text/plain", "late", 20.0});
  Application app(testing_support::QuietOptions());
  auto& web = WebRequests::Of(app);
  {
    WebRequest request = web.GetText(server.Url("/slow"));
    // Waits until the server has seen the request, so that the cancel meets a transfer under way
    // and not one that never began.
    ASSERT_TRUE(server.WaitForHits("/slow", 1));
  }  // cancelled here; the worker aborts the transfer from curl's progress callback
  ASSERT_TRUE(RunUntil(app, [&] { return web.InFlight() == 0; }));
}

TEST(WebRequests, TeardownAbandonsTransfersInProgress) {
  LoopbackHttpServer server;
  server.Route("/slow", HttpReply{200, "text/plain", "late", 20.0});
  // Declared outside the block because the routine holds a reference to it and it is read after
  // the application is gone.
  bool resumed = false;
  {
    Application app(testing_support::QuietOptions());
    Host& host = app.CreateObject("Host").AddComponent<Host>();
    host.StartRoutine([](WebRequests& web, std::string url, bool& resumed) -> Routine {
      WebRequest request = web.GetText(url);
      co_await request.Wait();
      resumed = true;
    }(WebRequests::Of(app), server.Url("/slow"), resumed));
    ASSERT_TRUE(server.WaitForHits("/slow", 1));
    app.Frame(kFrame);
  }  // the routine is destroyed, its request cancelled and the workers joined
  EXPECT_FALSE(resumed);
}

}  // namespace
