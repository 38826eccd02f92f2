/*
 * Sends HTTP requests through a client with worker threads and hands the results over at the start
 * of a frame. The caller's handle and inFlight_ share one state per request. BeginFrame sets its
 * delivered flag once the request has finished, and until then the accessors read a fixed "not
 * done" result.
 */
#include "engine/core/web_requests.h"

#include <algorithm>
#include <span>

namespace engine {

namespace {
const HttpResult kNotDone{false, 0, "not done", {}, {}};
}  // namespace

detail::WaitAwaiter WebRequest::Wait() const {
  // The wait keeps its own reference, so it does not depend on the handle staying in place. An
  // empty handle does not wait at all.
  std::shared_ptr<State> state = state_;
  return WaitUntil([state] { return !state || state->delivered; });
}

const HttpResult& WebRequest::Result() const { return IsDone() ? state_->request->Result() : kNotDone; }

std::shared_ptr<Texture2D> WebRequest::Texture() const {
  if (Failed()) return nullptr;
  // The cast is unchecked and relies on decoded holding a Texture2D, as GetTexture stores it.
  return std::static_pointer_cast<Texture2D>(Result().decoded);
}

void WebRequest::Dispose() {
  if (state_ && !state_->delivered) state_->request->Cancel();
  state_.reset();
}

WebRequests::WebRequests(Application& app) : app_(&app), client_(4) { app.AddSystem(*this, SystemOrder::Input); }

WebRequests::~WebRequests() {
  app_->RemoveSystem(*this);
  // client_'s destructor cancels the transfers left and joins its workers.
}

WebRequest WebRequests::Get(HttpRequestOptions options, HttpRequest::Process process) {
  // The application option can only tighten the request: when it is on, the caller's loopbackOnly
  // stands.
  if (!app_->Options().remoteWebRequests) options.loopbackOnly = true;
  auto state = std::make_shared<WebRequest::State>();
  state->request = client_.Send(std::move(options), std::move(process));
  // After its handle is dropped, a cancelled request stays here, and counts in InFlight(), until
  // it has finished.
  inFlight_.push_back(state);
  WebRequest handle;
  handle.state_ = std::move(state);
  return handle;
}

WebRequest WebRequests::GetText(const std::string& url, double connectTimeout, double totalTimeout) {
  HttpRequestOptions o;
  o.url = url;
  o.maxBodyBytes = WebRequest::kMaxTextBytes;
  o.connectTimeoutSeconds = connectTimeout;
  o.totalTimeoutSeconds = totalTimeout;
  return Get(std::move(o));
}

WebRequest WebRequests::GetTexture(const std::string& url, double connectTimeout, double totalTimeout) {
  HttpRequestOptions o;
  o.url = url;
  o.maxBodyBytes = WebRequest::kMaxImageBytes;
  o.connectTimeoutSeconds = connectTimeout;
  o.totalTimeoutSeconds = totalTimeout;
  return Get(std::move(o), [](HttpResult& r) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(r.body.data());
    std::string why;
    std::shared_ptr<Texture2D> tex = Texture2D::Decode(std::span<const uint8_t>(bytes, r.body.size()), &why);
    if (!tex) {
      r.ok = false;
      r.error = "the answer is no picture: " + why;
    } else {
      r.decoded = std::move(tex);
    }
    // Frees the encoded bytes whether or not decoding worked, so Text() is empty for a picture
    // request.
    r.body.clear();
  });
}

void WebRequests::BeginFrame() {
  if (inFlight_.empty()) return;
  client_.TakeFinished();  // the states below see their requests' finished flags
  std::erase_if(inFlight_, [](const std::shared_ptr<WebRequest::State>& s) {
    if (!s->request->Finished()) return false;
    s->delivered = true;
    return true;
  });
}

}  // namespace engine
