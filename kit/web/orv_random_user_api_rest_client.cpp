/*
 * Fetches portraits in an endless two-request loop: the endpoint's JSON gives a picture address,
 * and a second request downloads the texture passed to onGet. The client and its routines share
 * one State, so a changed timeout or cancel flag reaches a running routine at its next read.
 * Failed requests go round the loop again, while unusable answers end it.
 */
#include "kit/web/orv_random_user_api_rest_client.h"

#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/web_requests.h"
#include "kit/web/orv_random_user_api_response.h"

OrvRandomUserApiRestClient::OrvRandomUserApiRestClient(std::string url) : state_(std::make_shared<State>()) {
  state_->url = std::move(url);
}

engine::Routine OrvRandomUserApiRestClient::GetRandomUserPictureRoutine(OnGet onGet, OnError onError,
                                                                        float waitSeconds) {
  if (!onGet) throw std::invalid_argument("GetRandomUserPictureRoutine needs an onGet callback");
  // The flag belongs to the whole client, so starting a routine also clears a cancel that an
  // earlier routine has not yet seen.
  state_->cancelled = false;
  return Run(state_, std::move(onGet), std::move(onError), waitSeconds);
}

engine::Routine OrvRandomUserApiRestClient::Run(std::shared_ptr<State> state, OnGet onGet, OnError onError,
                                                float waitSeconds) {
  engine::Application& app = engine::Application::Current();
  bool first = true;
  bool failed = false;  // the last pass ended in a failure
  for (;;) {
    if (!first) {
      const float pause = waitSeconds == -1.0f ? 0.0f : waitSeconds;
      // After a failure the longer of the two pauses applies: waitSeconds 0.1 waits 0.25, and 5
      // waits 5. The negated comparison also sends a NaN pause to the minimum.
      if (failed && !(pause >= kMinRetrySeconds))
        co_await engine::WaitSeconds(kMinRetrySeconds);
      else if (pause > 0.0f)
        co_await engine::WaitSeconds(pause);
    }
    // Both flags are reset before any continue below, so the pause above reflects just the pass
    // that ended.
    first = false;
    failed = false;
    if (state->cancelled) co_return;

    auto& web = engine::WebRequests::Of(app);
    // The address outlives the inner block, which lets the JSON request be released before the
    // download starts.
    std::string address;
    {
      engine::WebRequest request = web.GetText(state->url, state->connectTimeout, state->totalTimeout);
      co_await request.Wait();
      if (request.Failed()) {
        if (onError) onError(request.Error());
        failed = true;
        continue;
      }
      OrvRandomUserApiResponse response;
      try {
        response = engine::FromRecordJson<OrvRandomUserApiResponse>(request.Text());
      } catch (const std::exception& e) {
        app.GetLog().Error(std::string("OrvRandomUserApiRestClient: cannot read the answer of ") + state->url + ": " +
                           e.what());
        co_return;
      }
      if (response.results.empty()) {
        app.GetLog().Error("OrvRandomUserApiRestClient: the answer of " + state->url + " has no results");
        co_return;
      }
      const auto& picture = response.results.front().picture;
      if (!picture || picture->large.empty()) {
        app.GetLog().Error("OrvRandomUserApiRestClient: the first result of " + state->url + " has no picture");
        co_return;
      }
      address = picture->large;
    }  // the request is released here

    engine::WebRequest download = web.GetTexture(address, state->connectTimeout, state->totalTimeout);
    co_await download.Wait();
    if (download.Failed()) {
      if (onError) onError(download.Error());
      failed = true;
      continue;
    }
    // A cancel made during the download is caught here, so its picture is not delivered.
    if (state->cancelled) co_return;
    // The texture is taken before Dispose lets go of the request, and onGet then runs with no
    // request held.
    std::shared_ptr<engine::Texture2D> texture = download.Texture();
    download.Dispose();
    onGet(std::move(texture));
    if (state->cancelled) co_return;
  }
}
