/*
 * Drives the REST client against a loopback HTTP server and checks its two-step fetch: a JSON
 * answer names a picture address, and the picture behind it becomes a texture. The fixture serves
 * good replies for both steps; a test replaces a route or the client, calls Start, and pumps
 * frames until the recorded callbacks or the server's hit counts show the result. Failed or
 * refused requests reach the error callback and are tried again after the pause, while an answer
 * without a usable picture address ends the routine with a log line.
 */
#include "kit/web/orv_random_user_api_rest_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/png_bytes.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::kFrame;

// The client is created on its own, not on a scene object, so its routine needs a component to run
// on.
class Runner : public engine::Component {};

std::string ApiAnswer(const std::string& pictureUrl) {
  return R"({"results":[{"gender":"female","picture":{"large":")" + pictureUrl +
         R"(","thumbnail":"x"},"nat":"FR"}],"info":{"seed":"abc"}})";
}

// A port nothing listens on.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the zeroed address is 0, which asks the system to pick a free one; getsockname
  // then reads back which it was.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class RestClientTest : public ::testing::Test {
 protected:
  RestClientTest() : app(testing_support::QuietOptions()) {
    runner = &app.CreateObject("Runner").AddComponent<Runner>();
    // Width and height differ, so a texture with the two swapped would fail the size checks.
    png = testing_support::PngBytes(3, 2, [](int x, int y) { return testing_support::Rgba{200, 10, 10, 255}; });
    server.Route("/api", HttpReply{200, "application/json", ApiAnswer(server.Url("/pic.png"))});
    server.Route("/pic.png", HttpReply{200, "image/png", png});
    client = std::make_unique<OrvRandomUserApiRestClient>(server.Url("/api"));
    client->SetTimeouts(2.0, 2.0);
  }

  void Start(float waitSeconds) {
    runner->StartRoutine(client->GetRandomUserPictureRoutine(
        [this](std::shared_ptr<engine::Texture2D> t) {
          textures.push_back(t);
          getTimes.push_back(app.GetTime().time);
          if (cancelInGet) client->SetIsGetRandomUserPictureRoutineCancelled(true);
        },
        [this](const std::string& e) {
          errors.push_back(e);
          errorTimes.push_back(app.GetTime().time);
        },
        waitSeconds));
  }

  // Runs frames until `done` holds (false after 5 s of real time). Each frame leaves the workers
  // a moment, so that a request takes a few frames rather than hundreds.
  template <class Fn>
  bool RunUntil(Fn done) {
    // The limit is real time because the server answers in real time, while game time moves by a
    // fixed kFrame per frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      app.Frame(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  void RunGameSeconds(double seconds) {
    // The end is set on the game clock, the one the routine's pauses are measured with; RunUntil's
    // limit of 5 s still applies in real time.
    const double end = app.GetTime().time + seconds;
    RunUntil([&] { return app.GetTime().time >= end; });
  }
  size_t ErrorLogs() {
    size_t n = 0;
    for (const auto& e : app.GetLog().Entries())
      if (e.level == engine::LogLevel::Error) ++n;
    return n;
  }

  // Members are destroyed in reverse order, so the server, declared first, outlives the
  // application and the client that send requests to it.
  LoopbackHttpServer server;
  engine::Application app;
  Runner* runner;
  std::string png;
  std::unique_ptr<OrvRandomUserApiRestClient> client;
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  std::vector<double> getTimes, errorTimes;
  std::vector<std::string> errors;
  bool cancelInGet = false;
};

TEST_F(RestClientTest, FetchesAtOnceThenEveryWaitPlusTheRequestTime) {
  Start(5.0f);
  ASSERT_TRUE(server.WaitForHits("/api", 1)) << "the first request goes out when the routine starts";
  ASSERT_TRUE(RunUntil([&] { return textures.size() == 1; }));
  ASSERT_EQ(textures[0]->Width(), 3);
  ASSERT_EQ(textures[0]->Height(), 2);
  EXPECT_EQ(textures[0]->PixelAt(1, 1)[0], 200);
  const double first = getTimes[0];

  // Stops just short of the 5 s pause, where a second request would mean that the pause was cut
  // short.
  RunGameSeconds(4.9);
  EXPECT_EQ(server.Hits("/api"), 1) << "no request before the pause is over";
  ASSERT_TRUE(RunUntil([&] { return textures.size() == 2; }));
  // The pause runs from the delivery of the first picture, and the second request's own duration
  // comes on top, hence a lower bound only.
  EXPECT_GE(getTimes[1], first + 5.0);
  EXPECT_EQ(server.Hits("/api"), 2);
  EXPECT_EQ(server.Hits("/pic.png"), 2);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ErrorLogs(), 0u);
}

TEST_F(RestClientTest, AFailingFirstRequestCallsOnErrorAndRetriesAfterThePause) {
  const std::string good = ApiAnswer(server.Url("/pic.png"));
  server.Route("/api", [good](int n) {
    // The handler gets the number of the request, counted from 1, so the first one fails and later
    // ones succeed.
    return n == 1 ? HttpReply{500, "text/plain", "down"} : HttpReply{200, "application/json", good};
  });
  Start(5.0f);
  ASSERT_TRUE(RunUntil([&] { return errors.size() == 1; }));
  EXPECT_EQ(errors[0], "HTTP error 500");
  EXPECT_TRUE(textures.empty());
  const double failedAt = errorTimes[0];
  RunGameSeconds(4.9);
  EXPECT_EQ(server.Hits("/api"), 1);
  ASSERT_TRUE(RunUntil([&] { return textures.size() == 1; }));
  // After a failure the pause is counted from the error, just as it is from the delivery after a
  // success.
  EXPECT_GE(getTimes[0], failedAt + 5.0);
  EXPECT_EQ(server.Hits("/api"), 2);
}

TEST_F(RestClientTest, CancellingInsideOnGetSendsNoFurtherRequest) {
  cancelInGet = true;
  Start(-1.0f);
  ASSERT_TRUE(RunUntil([&] { return textures.size() == 1; }));
  RunGameSeconds(2.0);
  EXPECT_EQ(textures.size(), 1u);
  EXPECT_EQ(server.TotalHits(), 2);  // one answer, one picture
  EXPECT_EQ(app.RunningRoutines(), 0u);
}

TEST_F(RestClientTest, CancellingWhileThePictureLoadsEndsWithoutOnGet) {
  // The 0.3 holds the picture reply back, so the cancel below falls between the request and its
  // answer.
  server.Route("/pic.png", HttpReply{200, "image/png", png, 0.3});
  Start(-1.0f);
  ASSERT_TRUE(RunUntil([&] { return server.Hits("/pic.png") == 1; }));
  client->SetIsGetRandomUserPictureRoutineCancelled(true);
  ASSERT_TRUE(RunUntil([&] { return app.RunningRoutines() == 0; }));
  EXPECT_TRUE(textures.empty());
  EXPECT_EQ(server.Hits("/api"), 1);
}

TEST_F(RestClientTest, StartingResetsTheCancelledFlag) {
  client->SetIsGetRandomUserPictureRoutineCancelled(true);
  Start(5.0f);
  // No frame has run since Start, so the flag is lowered while the routine is being started and
  // not at some later step.
  EXPECT_FALSE(client->IsGetRandomUserPictureRoutineCancelled());
  ASSERT_TRUE(RunUntil([&] { return textures.size() == 1; }));
}

TEST_F(RestClientTest, TheRoutineOutlivesItsClient) {
  Start(1.0f);
  // The routine has to own what it needs, since the client goes while it runs. Two textures show
  // that it even completes a second round, with a new request, after the client is gone.
  client.reset();
  ASSERT_TRUE(RunUntil([&] { return textures.size() == 2; }));
}

TEST_F(RestClientTest, UnusableAnswersEndTheRoutineWithALogLine) {
  // Covers text that is no JSON, a list that is empty, missing or of the wrong type, a picture
  // that is missing or null, and an address that is missing or a number.
  const char* answers[] = {
      "not json at all",
      R"({"results": []})",
      R"({"info": {}})",
      R"({"results": [{"name": {"first": "Ann"}}]})",
      R"({"results": [{"picture": null}]})",
      R"({"results": [{"picture": {"thumbnail": "x"}}]})",
      R"({"results": 5})",
      R"({"results": [{"picture": {"large": 7}}]})",
  };
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    app.GetLog().Clear();
    server.Route("/api", HttpReply{200, "application/json", answer});
    // Hit counts carry over from one answer to the next, so the check compares with the count
    // before this start. One more hit means that the routine did not retry.
    const int hits = server.Hits("/api");
    Start(0.5f);
    ASSERT_TRUE(RunUntil([&] { return app.RunningRoutines() == 0; }));
    EXPECT_EQ(server.Hits("/api"), hits + 1);
    EXPECT_EQ(ErrorLogs(), 1u);
    EXPECT_NE(app.GetLog().Entries().back().message.find("OrvRandomUserApiRestClient"), std::string::npos);
    EXPECT_TRUE(textures.empty());
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(RestClientTest, NetworkFailuresAreReportedAndRetried) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* errorHas;
  };
  const std::vector<Case> cases = {
      {"error status",
       [&] {
         server.Route("/api", HttpReply{503, "text/plain", "busy"});
       },
       "HTTP error 503"},
      {"closed port",
       [&] {
         // The address is given to the constructor, so this case replaces the client that the loop
         // has just built.
         client =
             std::make_unique<OrvRandomUserApiRestClient>("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api");
       },
       ""},
      {"timeout",
       [&] {
         server.Route("/api", HttpReply{200, "application/json", "{}", 3.0});
         // The timeout of 0.2 runs out long before the reply, which is held back by 3.0.
         client->SetTimeouts(0.2, 0.2);
       },
       "timed out"},
      {"picture missing",
       [&] {
         server.Route("/pic.png", HttpReply{404, "text/plain", "gone"});
       },
       "HTTP error 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    // Client and routes are put back before setUp runs, so a case differs from the working setup
    // in its own change only and inherits none from the case before.
    client = std::make_unique<OrvRandomUserApiRestClient>(server.Url("/api"));
    server.Route("/api", HttpReply{200, "application/json", ApiAnswer(server.Url("/pic.png"))});
    server.Route("/pic.png", HttpReply{200, "image/png", png});
    c.setUp();
    Start(0.5f);
    // A second error can only come from another attempt, so waiting for two proves the retry.
    ASSERT_TRUE(RunUntil([&] { return errors.size() >= 2; })) << "retried after the first failure";
    EXPECT_NE(errors[0].find(c.errorHas), std::string::npos) << errors[0];
    EXPECT_FALSE(errors[0].empty());
    EXPECT_TRUE(textures.empty());
    // Ends the routine before the next case; left running, it would add its errors to that case's
    // list.
    client->SetIsGetRandomUserPictureRoutineCancelled(true);
    ASSERT_TRUE(RunUntil([&] { return app.RunningRoutines() == 0; }));
  }
  // Network failures go to the error callback alone and leave no error in the log.
  EXPECT_EQ(ErrorLogs(), 0u);
}

TEST_F(RestClientTest, UnsafeOrUnusablePicturesAreRefused) {
  const std::string big(9 * 1024 * 1024, 'x');
  struct Case {
    const char* name;
    std::string picture;  // the address the answer names
    std::function<void()> setUp;
    const char* errorHas;
  };
  const std::vector<Case> cases = {
      {"file address", "file:///etc/passwd", [] {}, "refused"},
      {"ftp address", "ftp://127.0.0.1/pic.png", [] {}, "refused"},
      {"redirect to a file", server.Url("/moved"),
       [&] { server.Route("/moved", HttpReply::Redirect("file:///etc/passwd")); }, "refused"},
      {"too many redirects", server.Url("/loop"),
       [&] { server.Route("/loop", HttpReply::Redirect(server.Url("/loop"))); }, "edirect"},
      {"oversized picture", server.Url("/big.png"),
       [&] {
         server.Route("/big.png", HttpReply{200, "image/png", big});
       },
       "larger than"},
      {"oversized picture of unknown length", server.Url("/big.png"),
       [&] {
         HttpReply r{200, "image/png", big};
         // Without an announced length the client cannot refuse the picture up front, so the limit
         // has to hold while the bytes arrive.
         r.contentLength = false;
         server.Route("/big.png", r);
       },
       "larger than"},
      {"not a picture", server.Url("/text.png"),
       [&] {
         server.Route("/text.png", HttpReply{200, "image/png", "hello"});
       },
       "no picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    // The answer itself stays well formed; only the picture address in it changes, so a refusal
    // concerns the second step of the fetch.
    server.Route("/api", HttpReply{200, "application/json", ApiAnswer(c.picture)});
    c.setUp();
    Start(0.5f);
    ASSERT_TRUE(RunUntil([&] { return errors.size() >= 2; })) << "refused, and retried like a network error";
    // The text "edirect" leaves out the first letter, so the message may begin with a capital or
    // not.
    EXPECT_NE(errors[0].find(c.errorHas), std::string::npos) << errors[0];
    EXPECT_TRUE(textures.empty());
    client->SetIsGetRandomUserPictureRoutineCancelled(true);
    ASSERT_TRUE(RunUntil([&] { return app.RunningRoutines() == 0; }));
  }
  // The count is exact because the routine is cancelled right after its second error, before the
  // 0.5 s pause lets a third attempt start.
  EXPECT_EQ(server.Hits("/loop"), 2 * 6) << "the first request and five redirects, twice";
}

TEST_F(RestClientTest, AnOversizedAnswerIsRefused) {
  // Blanks before "{}" are valid JSON, so size is the only ground for refusal: 300 * 1024 + 2 =
  // 307202 bytes against a limit of 262144.
  server.Route("/api", HttpReply{200, "application/json", std::string(300 * 1024, ' ') + "{}"});
  Start(0.5f);
  ASSERT_TRUE(RunUntil([&] { return errors.size() == 1; }));
  EXPECT_NE(errors[0].find("larger than 262144 bytes"), std::string::npos) << errors[0];
}

TEST_F(RestClientTest, WithoutAPauseAFailingServiceIsNotHammered) {
  server.Route("/api", HttpReply{503, "text/plain", "busy"});
  Start(-1.0f);
  RunGameSeconds(2.0);
  EXPECT_GE(server.Hits("/api"), 2);
  // With no pause asked for, kMinRetrySeconds spaces the attempts: one at the start and then at
  // most one per interval within the 2 s.
  EXPECT_LE(server.Hits("/api"), 2.0 / OrvRandomUserApiRestClient::kMinRetrySeconds + 1);
}

TEST_F(RestClientTest, OnErrorMayBeEmpty) {
  server.Route("/api", HttpReply{503, "text/plain", "busy"});
  runner->StartRoutine(client->GetRandomUserPictureRoutine([](std::shared_ptr<engine::Texture2D>) {}, nullptr, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return server.Hits("/api") >= 2; }));
  EXPECT_EQ(ErrorLogs(), 0u);
  // The picture callback is required. The exception comes from the call itself, before a routine
  // is handed to a runner.
  EXPECT_THROW(client->GetRandomUserPictureRoutine(nullptr, nullptr, 1.0f), std::invalid_argument);
}

}  // namespace
