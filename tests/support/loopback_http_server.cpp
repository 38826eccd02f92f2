/*
 * Answers HTTP requests on a loopback socket with replies chosen by the test. The constructor
 * starts an accept thread, which gives each connection a thread running Serve: read the request
 * head, count the path, make the reply, send it, close. Test and server threads share the route
 * and hit maps under `mutex_`. The waiting loops of these threads watch `stopping_`, so that the
 * destructor can join them soon.
 */
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the test process.
void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the client went away
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) throw std::runtime_error("LoopbackHttpServer: no socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below finds out which.
  addr.sin_port = 0;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 16) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    close(listenFd_);
    throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
  }
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  // The acceptor goes first: it alone adds to `connections_`, which must not grow while it is
  // walked.
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  close(listenFd_);
}

void LoopbackHttpServer::Route(const std::string& path, HttpReply reply) {
  Route(path, [reply](int) { return reply; });
}

void LoopbackHttpServer::Route(const std::string& path, std::function<HttpReply(int)> reply) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(reply);
}

int LoopbackHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

int LoopbackHttpServer::TotalHits() const {
  std::lock_guard lock(mutex_);
  int total = 0;
  // Paths without a route count too, since Serve counts before it looks for one.
  for (const auto& [path, n] : hits_) total += n;
  return total;
}

// Takes the lock anew for each look, so requests are served meanwhile. A hit is counted before its
// answer is sent, so true does not mean the client has the reply.
bool LoopbackHttpServer::WaitForHits(const std::string& path, int count, double timeoutSeconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (Hits(path) < count) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void LoopbackHttpServer::Accept() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void LoopbackHttpServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !stopping_) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const size_t start = request.find(' ');
  // For "GET /api HTTP/1.1" the spaces are at 3 and 8, giving the 4 characters "/api". A query
  // string stays part of the path.
  const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  const std::string path = end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
  HttpReply reply{404, "text/plain", "not found"};
  {
    std::function<HttpReply(int)> route;
    int n = 0;
    {
      // The route is copied out and called after the lock is released, so it may itself call Route
      // or Hits without a deadlock.
      std::lock_guard lock(mutex_);
      n = ++hits_[path];
      if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    if (route) reply = route(n);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delaySeconds);
  while (!stopping_ && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  head += "Content-Type: " + reply.contentType + "\r\n";
  if (reply.contentLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (!stopping_) SendAll(fd, head + reply.body);
  close(fd);
}
