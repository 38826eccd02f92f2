#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests of web clients: each
// path answers what the test routed to it (a status, headers, a body, after an optional delay),
// every other path answers 404. Each connection is served on a thread of its own and closed after
// one answer. The destructor stops the server and joins its threads.
//
//   LoopbackHttpServer server;
//   server.Route("/api", {200, "application/json", R"({"results": []})"});
//   server.Route("/moved", HttpReply::Redirect("file:///etc/passwd"));
//   client.Get(server.Url("/api"));
//   server.Hits("/api");

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct HttpReply {
  HttpReply(int status = 200, std::string contentType = "application/json", std::string body = "",
            double delaySeconds = 0.0)
      : status(status), contentType(std::move(contentType)), body(std::move(body)), delaySeconds(delaySeconds) {}

  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  double delaySeconds = 0.0;  // before the answer is sent
  bool contentLength = true;  // without it the body's end is the end of the connection
  std::vector<std::pair<std::string, std::string>> headers;

  static HttpReply Redirect(std::string location) {
    HttpReply r{302, "text/plain", "moved"};
    r.headers.emplace_back("Location", std::move(location));
    return r;
  }
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  void Route(const std::string& path, HttpReply reply);
  // The answer is made anew for every request (`n` counts this path's requests from 1).
  void Route(const std::string& path, std::function<HttpReply(int n)> reply);

  int Hits(const std::string& path) const;
  int TotalHits() const;
  // Waits (up to timeoutSeconds of real time) until `path` was asked for `count` times.
  bool WaitForHits(const std::string& path, int count, double timeoutSeconds = 5.0) const;

 private:
  void Accept();
  void Serve(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::function<HttpReply(int)>> routes_;
  std::map<std::string, int> hits_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};
