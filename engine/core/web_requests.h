#pragma once
// Web requests of one application, delivered on the main thread. The transfers run on worker
// threads (engine::HttpClient, with its safe defaults); at the start of every frame the finished
// ones are marked done, so a routine that awaits one resumes in that frame's routine step.
//
//   engine::WebRequest req = engine::WebRequests::Of(app).GetText(url);
//   co_await req.Wait();
//   if (req.Failed()) log.Warning(req.Error()); else Use(req.Text());
//
//   engine::WebRequest pic = engine::WebRequests::Of(app).GetTexture(url);  // decoded on the worker
//   co_await pic.Wait();
//   std::shared_ptr<engine::Texture2D> tex = pic.Texture();
//
// A WebRequest is a handle: letting go of it (or Cancel()) before it is done cancels the
// transfer. When the application goes away the system cancels what is left and joins its
// workers; a routine never outlives its application, so no handle is read afterwards.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/routine.h"
#include "engine/core/texture2d.h"
#include "engine/platform/http_client.h"

namespace engine {

class WebRequests;

class WebRequest {
 public:
  // The body caps of the two kinds of request.
  static constexpr size_t kMaxTextBytes = 256 * 1024;
  static constexpr size_t kMaxImageBytes = 8 * 1024 * 1024;

  WebRequest() = default;
  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&& o) noexcept {
    if (this != &o) {
      Dispose();
      state_ = std::move(o.state_);
    }
    return *this;
  }
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest() { Dispose(); }

  bool Valid() const { return state_ != nullptr; }
  // Done on the main thread: delivered by the frame's web step.
  bool IsDone() const { return state_ && state_->delivered; }
  // Awaitable in a routine: resumes once the request is done.
  detail::WaitAwaiter Wait() const;
  bool Failed() const { return !IsDone() || !Result().ok; }
  const std::string& Error() const { return Result().error; }
  long Status() const { return Result().status; }
  const std::string& Text() const { return Result().body; }
  // The decoded picture of a GetTexture request, or null.
  std::shared_ptr<Texture2D> Texture() const;
  // Cancels the transfer (done requests are left as they are) and lets go of it.
  void Dispose();

 private:
  friend class WebRequests;
  struct State {
    std::shared_ptr<HttpRequest> request;
    bool delivered = false;
  };
  const HttpResult& Result() const;
  std::shared_ptr<State> state_;
};

class WebRequests final : public EngineSystem {
 public:
  explicit WebRequests(Application& app);
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  static WebRequests& Of(Application& app) { return app.State<WebRequests>(); }

  static constexpr double kConnectTimeout = 10.0;  // seconds
  static constexpr double kTotalTimeout = 30.0;

  // A GET whose answer is text (at most WebRequest::kMaxTextBytes).
  WebRequest GetText(const std::string& url, double connectTimeout = kConnectTimeout,
                     double totalTimeout = kTotalTimeout);
  // A GET whose answer is a PNG or JPEG picture (at most WebRequest::kMaxImageBytes bytes and
  // Texture2D::kMaxSide pixels a side), decoded on the worker. An answer that is no picture fails.
  WebRequest GetTexture(const std::string& url, double connectTimeout = kConnectTimeout,
                        double totalTimeout = kTotalTimeout);
  // Any GET; `process` runs on the worker (see HttpRequest::Process).
  WebRequest Get(HttpRequestOptions options, HttpRequest::Process process = {});

  // Requests sent and not yet delivered.
  size_t InFlight() const { return inFlight_.size(); }

  void BeginFrame() override;

 private:
  Application* app_;
  HttpClient client_;
  std::vector<std::shared_ptr<WebRequest::State>> inFlight_;
};

}  // namespace engine
