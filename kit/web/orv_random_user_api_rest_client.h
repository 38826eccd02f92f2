#pragma once
// Keeps fetching random portraits from the random-user web service: each pass GETs the endpoint,
// reads the first result's picture address and downloads that picture. Run the routine on a
// scene component; it lives as long as that component runs it (or until cancelled), and the
// client may go away before it.
//
//   OrvRandomUserApiRestClient client(settings.url);
//   StartRoutine(client.GetRandomUserPictureRoutine(
//       [this](std::shared_ptr<engine::Texture2D> tex) { image->sprite = OrvTexture2DExt::ConvertToSprite(tex); },
//       [this](const std::string& error) { label->text = error; }, 5.0f));
//   client.SetIsGetRandomUserPictureRoutineCancelled(true);  // stops it at its next check
//
// Network failures and error statuses go to onError and are retried on the next pass, forever;
// an answer that is no picture counts as such a failure. An answer that cannot be read, or has no
// result or no picture, ends the routine with a logged error. With waitSeconds -1 there is no pause
// between passes, but a failing pass waits kMinRetrySeconds before the next, so a broken service
// is not hammered.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/texture2d.h"

class OrvRandomUserApiRestClient {
 public:
  using OnGet = std::function<void(std::shared_ptr<engine::Texture2D>)>;
  using OnError = std::function<void(const std::string&)>;

  // The public endpoint; the build's OrvRandomUserSettings asset may name another.
  static constexpr const char* kUrl = "https://randomuser.me/api/";
  static constexpr float kMinRetrySeconds = 0.25f;

  explicit OrvRandomUserApiRestClient(std::string url = kUrl);
  virtual ~OrvRandomUserApiRestClient() = default;

  const std::string& Url() const { return state_->url; }
  bool IsGetRandomUserPictureRoutineCancelled() const { return state_->cancelled; }
  void SetIsGetRandomUserPictureRoutineCancelled(bool value) { state_->cancelled = value; }
  // Connect and total timeouts of each request, in seconds (10 and 30 unless set).
  void SetTimeouts(double connectSeconds, double totalSeconds) {
    state_->connectTimeout = connectSeconds;
    state_->totalTimeout = totalSeconds;
  }

  // onGet must be given; onError may be empty. waitSeconds: the pause between passes, -1 for none.
  virtual engine::Routine GetRandomUserPictureRoutine(OnGet onGet, OnError onError, float waitSeconds);

 protected:
  // Shared by the client and every routine started from it.
  struct State {
    std::string url;
    bool cancelled = false;
    double connectTimeout = 10.0;
    double totalTimeout = 30.0;
  };
  static engine::Routine Run(std::shared_ptr<State> state, OnGet onGet, OnError onError, float waitSeconds);
  std::shared_ptr<State> state_;
};
