#pragma once
// HTTP GET requests on worker threads (libcurl). Send() queues a request and returns its shared
// state at once; a worker carries it out, runs the request's `process` step on the result (a
// decoder, say) and marks it finished; TakeFinished() hands the finished ones over. The main
// thread side (delivery each frame, awaiting in routines) is engine::WebRequests.
//
// Safe by default, because what a web service answers is untrusted input:
// - only http:// and https:// addresses, for the first request and for every redirect (any
//   other scheme, file: and ftp: among them, is refused with an error and never opened);
// - at most HttpRequestOptions::maxRedirects redirects (5);
// - a connect timeout and a total timeout;
// - a cap on the body, checked while it is received (and against a Content-Length up front);
// - TLS peer certificates and host names verified;
// - no compressed transfer encodings (the cap counts the bytes that arrive);
// - with loopbackOnly, no connection to any other machine.
//
// A request can be cancelled from any thread: a transfer in progress is aborted from curl's
// progress callback. The destructor cancels everything queued or running and joins the workers.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpRequestOptions {
  std::string url;
  size_t maxBodyBytes = 256 * 1024;
  double connectTimeoutSeconds = 10.0;
  double totalTimeoutSeconds = 30.0;
  int maxRedirects = 5;
  // Only addresses of this machine (127.0.0.0/8, ::1) are connected to, redirects included, and
  // no proxy is used: headless runs, the bot and tests never reach the network.
  bool loopbackOnly = false;
};

struct HttpResult {
  bool ok = false;                // transferred with a status below 400, and processed without error
  long status = 0;                // the HTTP status (0 when no answer came)
  std::string error;              // why it failed, for a person to read
  std::string body;               // the bytes of the answer
  std::shared_ptr<void> decoded;  // what the process step made of the body
};

class HttpRequest {
 public:
  // Runs on the worker after a successful transfer; may fill `decoded`, or clear `ok` and set
  // `error` to refuse the answer.
  using Process = std::function<void(HttpResult&)>;

  HttpRequest(HttpRequestOptions options, Process process)
      : options_(std::move(options)), process_(std::move(process)) {}

  const HttpRequestOptions& Options() const { return options_; }
  void Cancel() { cancelled_.store(true); }
  bool Cancelled() const { return cancelled_.load(); }
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Read it only once Finished() (or after TakeFinished() handed the request over).
  const HttpResult& Result() const { return result_; }
  HttpResult& MutableResult() { return result_; }

 private:
  friend class HttpClient;
  HttpRequestOptions options_;
  Process process_;
  HttpResult result_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
};

class HttpClient {
 public:
  explicit HttpClient(int workers = 2);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> Send(HttpRequestOptions options, HttpRequest::Process process = {});
  // The requests finished since the last call, in the order they finished.
  std::vector<std::shared_ptr<HttpRequest>> TakeFinished();
  // Requests queued or running.
  size_t Pending() const;

  // Whether an address may be requested at all: http:// or https:// with a host.
  static bool IsAllowedAddress(const std::string& url);

 private:
  void Work();
  void Run(HttpRequest& request);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<HttpRequest>> queue_;
  std::vector<std::shared_ptr<HttpRequest>> running_;
  std::vector<std::shared_ptr<HttpRequest>> finished_;
  bool stopping_ = false;
  int workerCount_;
  std::vector<std::thread> workers_;  // started with the first request
};

}  // namespace engine
