/*
 * Performs HTTP GET requests on worker threads through a libcurl loaded at run time. Send queues a
 * request and adds a worker when needed; the worker moves it from queue_ to running_, transfers
 * without holding the lock, and leaves it in finished_ for TakeFinished to collect. One mutex
 * guards these lists, the threads and the stop flag. A request restricted to this machine has its
 * host checked before each transfer and its address checked again when a socket is opened.
 */
#include "engine/platform/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>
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

// libcurl is opened on the first request, not at start-up: it brings some thirty libraries of
// its own (TLS, Kerberos, LDAP, ...), and loading them would delay every launch of the game,
// which makes no request before its first frame (most runs make none at all).
struct CurlApi {
  // These pointers may be called only while error is empty; after a failed load some can be null.
  CURL* (*easyInit)() = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  // Variadic, so arguments are not converted to the type an option expects. Numbers must therefore
  // be passed as long or curl_off_t, hence 1L and the casts in Run.
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
  std::string error;  // why libcurl cannot be used; empty when it can
};

template <class F>
bool Resolve(void* library, const char* name, F& into) {
  into = reinterpret_cast<F>(dlsym(library, name));
  return into != nullptr;
}

CurlApi OpenCurl() {
  CurlApi api;
  void* library = nullptr;
  // The versioned name comes first because it fixes the binary interface. RTLD_NOW makes
  // unresolved symbols fail here and not in the middle of a request, and RTLD_LOCAL keeps the
  // library's symbols from serving other libraries.
  for (const char* name : {"libcurl.so.4", "libcurl.so"})
    if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!library) {
    api.error = std::string("web requests need libcurl, which cannot be loaded: ") + dlerror();
    return api;
  }
  CURLcode (*globalInit)(long) = nullptr;
  if (!Resolve(library, "curl_global_init", globalInit) || !Resolve(library, "curl_easy_init", api.easyInit) ||
      !Resolve(library, "curl_easy_cleanup", api.easyCleanup) ||
      !Resolve(library, "curl_easy_setopt", api.easySetopt) ||
      !Resolve(library, "curl_easy_getinfo", api.easyGetinfo) ||
      !Resolve(library, "curl_easy_perform", api.easyPerform) ||
      !Resolve(library, "curl_easy_strerror", api.easyStrerror)) {
    api.error = "web requests need libcurl, and the loaded one lacks a function";
    return api;
  }
  // Global start-up has to come before the first easy handle is made.
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) api.error = "libcurl could not be started";
  return api;  // the library stays loaded for the rest of the process
}

// Opened once, by whichever worker asks first (a function-local static is made under a lock).
const CurlApi& Curl() {
  // A failure is stored as well, so later requests report the same error without another attempt
  // to load.
  static const CurlApi api = OpenCurl();
  return api;
}

// Handed to the callbacks as their user pointer. It lives on the stack of Run for the whole
// transfer, and its flags record why a callback stopped it, which the libcurl code alone does not
// tell.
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
    // The address is in network byte order; once converted, its top byte is the first number, so
    // all of 127.x.y.z matches.
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  }
  if (a.family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a.addr);
    if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

// libcurl calls this after the name lookup with the address it is about to connect to, so a
// local-looking name that resolves elsewhere is still refused.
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
  // Tested before appending, so the body stays within the cap: with 90 bytes held and a cap of
  // 100, a piece of 20 is dropped whole.
  if (t->body->size() + bytes > t->cap) {
    t->overflow = true;
    return 0;  // aborts the transfer (CURLE_WRITE_ERROR)
  }
  t->body->append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // libcurl calls this repeatedly during a transfer, which is how a cancellation reaches one
  // already under way.
  return static_cast<Transfer*>(user)->request->Cancelled() ? 1 : 0;  // non-zero aborts
}

std::string Lower(std::string s) {
  // The parameter is unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The host part of an http(s) address ("127.0.0.1", "[::1]", "example.com").
std::string HostOf(const std::string& url) {
  const size_t start = url.find("://");
  if (start == std::string::npos) return "";
  std::string rest = url.substr(start + 3, url.find_first_of("/?#", start + 3) - (start + 3));
  if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  // Brackets are kept because the colons inside them do not start a port. Without a closing
  // bracket, npos + 1 is 0 and the host comes out empty.
  if (!rest.empty() && rest[0] == '[') return Lower(rest.substr(0, rest.find(']') + 1));
  return Lower(rest.substr(0, rest.find(':')));
}

// Named without asking a name server: localhost, 127.x.y.z or [::1].
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr v4{};
  // The prefix alone would also match a name like "127.example.com", so the whole text must parse
  // as an IPv4 address.
  return host.rfind("127.", 0) == 0 && inet_pton(AF_INET, host.c_str(), &v4) == 1;
}

}  // namespace

// Starts no thread; Send creates them as work arrives.
HttpClient::HttpClient(int workers) : workerCount_(std::max(1, workers)) {}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
    for (auto& r : queue_) r->Cancel();
    for (auto& r : running_) r->Cancel();
  }
  wake_.notify_all();
  // Joining happens after the lock is released, because a worker needs it to leave its wait or to
  // finish its request.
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
  // The new request is already counted here. With a limit of 4, two busy workers and one queued
  // request a third thread starts; had one of the two been idle, it would take the request
  // instead.
  if (static_cast<int>(workers_.size()) <
      std::min<int>(workerCount_, static_cast<int>(queue_.size() + running_.size())))
    workers_.emplace_back([this] { Work(); });
  wake_.notify_one();
  return request;
}

std::vector<std::shared_ptr<HttpRequest>> HttpClient::TakeFinished() {
  std::lock_guard lock(mutex_);
  // Leaves an empty list behind, so each request is handed out once, in order of completion.
  return std::exchange(finished_, {});
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex_);
  // Requests that have finished but are not yet collected do not count.
  return queue_.size() + running_.size();
}

void HttpClient::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The condition covers spurious wake-ups and requests queued before this worker began to wait.
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping is tested before the queue, so requests still waiting are left unperformed.
    if (stopping_) return;
    std::shared_ptr<HttpRequest> request = queue_.front();
    queue_.pop_front();
    running_.push_back(request);
    // Unlocked during the transfer so that Send and the other workers can go on; the shared
    // pointer keeps the request alive.
    lock.unlock();
    Run(*request);
    lock.lock();
    running_.erase(std::find(running_.begin(), running_.end(), request));
    // The release store comes after Run, so a thread that reads the flag with acquire and sees
    // true also sees the complete result.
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
  const CurlApi& api = Curl();
  if (!api.error.empty()) {
    result.error = api.error;
    return;
  }
  CURL* curl = api.easyInit();
  if (!curl) {
    result.error = "could not start a web request";
    return;
  }
  std::string url = o.url;
  // Tested before any transfer, so a foreign name is not even looked up.
  if (o.loopbackOnly && !IsLoopbackHost(HostOf(url))) {
    api.easyCleanup(curl);
    result.error = "refused a host that is not this machine (a local-only run)";
    return;
  }
  Transfer transfer{&request, &result.body, o.maxBodyBytes};
  // Starts empty, so Run can tell whether libcurl wrote a message and otherwise fall back on the
  // text for the code.
  char errorText[CURL_ERROR_SIZE] = {0};
  api.easySetopt(curl, CURLOPT_URL, url.c_str());
  api.easySetopt(curl, CURLOPT_HTTPGET, 1L);
  api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // libcurl takes -1 as unlimited, so negative settings become 0.
  api.easySetopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, o.maxRedirects)));
  api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeoutSeconds * 1000.0));
  api.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeoutSeconds * 1000.0));
  api.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  api.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  api.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which does not work reliably with several
  // threads.
  api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
  api.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  api.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress reporting is off by default, and OnProgress would then not be called.
  api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (o.loopbackOnly) {
    api.easySetopt(curl, CURLOPT_PROXY, "");
    api.easySetopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenLoopbackSocket);
    api.easySetopt(curl, CURLOPT_OPENSOCKETDATA, &transfer);
  }
  CURLcode code = CURLE_OK;
  if (!o.loopbackOnly) {
    code = api.easyPerform(curl);
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  } else {
    // Redirects are followed here, so that a redirect to another machine is refused before its
    // name is even looked up.
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    for (int hop = 0;; ++hop) {
      // Drops the body of the redirect before it, so only the last answer is kept and the cap
      // applies to each answer separately.
      result.body.clear();
      code = api.easyPerform(curl);
      api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
      char* next = nullptr;
      if (code != CURLE_OK || result.status < 300 || result.status >= 400 ||
          api.easyGetinfo(curl, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
        break;
      // With a maximum of 2, hops 0 and 1 are followed and a third redirect ends the loop.
      if (hop >= o.maxRedirects) {
        code = CURLE_TOO_MANY_REDIRECTS;
        std::snprintf(errorText, sizeof errorText, "Maximum (%d) redirects followed", o.maxRedirects);
        break;
      }
      // Copied at once, because the text belongs to the curl handle and the next transfer may free
      // it.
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
      api.easySetopt(curl, CURLOPT_URL, url.c_str());
    }
  }
  api.easyCleanup(curl);

  // Causes are tested from specific to general: an overflow, for instance, arrives as a plain
  // write error, so its flag must be read before the code is turned into text. A cancellation also
  // overrides a transfer that succeeded.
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
    result.error = errorText[0] ? std::string(errorText) : std::string(api.easyStrerror(code));
  } else {
    result.ok = true;
  }
  if (!result.ok) {
    // A failed transfer leaves no partial body or error page behind.
    result.body.clear();
    return;
  }
  if (!request.process_) return;
  try {
    // Runs on the worker thread without the client's lock and before the request counts as
    // finished, so slow processing delays neither Send nor TakeFinished.
    request.process_(result);
  } catch (const std::exception& e) {
    // An exception that left the thread would end the process, so it becomes a failed result; the
    // body is not cleared in this case.
    result.ok = false;
    result.error = e.what();
  }
}

}  // namespace engine
