#include "engine/platform/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <mutex>
#include <utility>

namespace engine {

namespace {

std::once_flag curlInit;

struct Transfer {
  HttpRequest* request;
  std::string* body;
  size_t cap;
  bool overflow = false;
  bool refusedHost = false;
};

bool IsLoopback(const curl_sockaddr& a) {
  if (a.family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&a.addr);
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  }
  if (a.family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a.addr);
    if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

curl_socket_t OpenLoopbackSocket(void* user, curlsocktype, curl_sockaddr* address) {
  if (!IsLoopback(*address)) {
    static_cast<Transfer*>(user)->refusedHost = true;
    return CURL_SOCKET_BAD;
  }
  return socket(address->family, address->socktype, address->protocol);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (t->body->size() + bytes > t->cap) {
    t->overflow = true;
    return 0;  // aborts the transfer (CURLE_WRITE_ERROR)
  }
  t->body->append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->request->Cancelled() ? 1 : 0;  // non-zero aborts
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The host part of an http(s) address ("127.0.0.1", "[::1]", "example.com").
std::string HostOf(const std::string& url) {
  const size_t start = url.find("://");
  if (start == std::string::npos) return "";
  std::string rest = url.substr(start + 3, url.find_first_of("/?#", start + 3) - (start + 3));
  if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest[0] == '[') return Lower(rest.substr(0, rest.find(']') + 1));
  return Lower(rest.substr(0, rest.find(':')));
}

// Named without asking a name server: localhost, 127.x.y.z or [::1].
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr v4{};
  return host.rfind("127.", 0) == 0 && inet_pton(AF_INET, host.c_str(), &v4) == 1;
}

}  // namespace

HttpClient::HttpClient(int workers) : workerCount_(std::max(1, workers)) {}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& r : queue_) r->Cancel();
    for (auto& r : running_) r->Cancel();
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

bool HttpClient::IsAllowedAddress(const std::string& url) {
  const std::string lower = Lower(url.substr(0, 8));
  size_t hostAt = 0;
  if (lower.rfind("http://", 0) == 0)
    hostAt = 7;
  else if (lower.rfind("https://", 0) == 0)
    hostAt = 8;
  else
    return false;
  return url.size() > hostAt && url[hostAt] != '/';
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestOptions options, HttpRequest::Process process) {
  auto request = std::make_shared<HttpRequest>(std::move(options), std::move(process));
  std::lock_guard lock(mutex_);
  queue_.push_back(request);
  if (static_cast<int>(workers_.size()) <
      std::min<int>(workerCount_, static_cast<int>(queue_.size() + running_.size())))
    workers_.emplace_back([this] { Work(); });
  wake_.notify_one();
  return request;
}

std::vector<std::shared_ptr<HttpRequest>> HttpClient::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_.size();
}

void HttpClient::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::shared_ptr<HttpRequest> request = queue_.front();
    queue_.pop_front();
    running_.push_back(request);
    lock.unlock();
    Run(*request);
    lock.lock();
    running_.erase(std::find(running_.begin(), running_.end(), request));
    request->finished_.store(true, std::memory_order_release);
    finished_.push_back(std::move(request));
  }
}

void HttpClient::Run(HttpRequest& request) {
  HttpResult& result = request.result_;
  const HttpRequestOptions& o = request.options_;
  if (request.Cancelled()) {
    result.error = "cancelled";
    return;
  }
  if (!IsAllowedAddress(o.url)) {
    result.error = "refused address '" + o.url + "': only http and https addresses are requested";
    return;
  }
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "could not start a web request";
    return;
  }
  std::string url = o.url;
  if (o.loopbackOnly && !IsLoopbackHost(HostOf(url))) {
    curl_easy_cleanup(curl);
    result.error = "refused a host that is not this machine (a local-only run)";
    return;
  }
  Transfer transfer{&request, &result.body, o.maxBodyBytes};
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, o.maxRedirects)));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeoutSeconds * 1000.0));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeoutSeconds * 1000.0));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (o.loopbackOnly) {
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenLoopbackSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &transfer);
  }
  CURLcode code = CURLE_OK;
  if (!o.loopbackOnly) {
    code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  } else {
    // Redirects are followed here, so that a redirect to another machine is refused before its
    // name is even looked up.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    for (int hop = 0;; ++hop) {
      result.body.clear();
      code = curl_easy_perform(curl);
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
      char* next = nullptr;
      if (code != CURLE_OK || result.status < 300 || result.status >= 400 ||
          curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
        break;
      if (hop >= o.maxRedirects) {
        code = CURLE_TOO_MANY_REDIRECTS;
        std::snprintf(errorText, sizeof errorText, "Maximum (%d) redirects followed", o.maxRedirects);
        break;
      }
      url = next;
      if (!IsAllowedAddress(url)) {
        code = CURLE_UNSUPPORTED_PROTOCOL;
        break;
      }
      if (!IsLoopbackHost(HostOf(url))) {
        transfer.refusedHost = true;
        code = CURLE_COULDNT_CONNECT;
        break;
      }
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    }
  }
  curl_easy_cleanup(curl);

  if (code == CURLE_OK && result.status >= 400) {
    result.error = "HTTP error " + std::to_string(result.status);
  } else if (code == CURLE_ABORTED_BY_CALLBACK || request.Cancelled()) {
    result.error = "cancelled";
  } else if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "the answer is larger than " + std::to_string(o.maxBodyBytes) + " bytes";
  } else if (transfer.refusedHost) {
    result.error = "refused a host that is not this machine (a local-only run)";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    result.error = "refused a redirect to an address that is not http or https";
  } else if (code != CURLE_OK) {
    result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
  } else {
    result.ok = true;
  }
  if (!result.ok) {
    result.body.clear();
    return;
  }
  if (!request.process_) return;
  try {
    request.process_(result);
  } catch (const std::exception& e) {
    result.ok = false;
    result.error = e.what();
  }
}

}  // namespace engine
