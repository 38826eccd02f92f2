/*
 * Feeds an avatar image from one of two sources, a web client or a local controller, each run as a
 * routine that reports through callbacks. Start and ToggleOnline both end in Apply, which stops
 * the old source before it starts the one online_ selects.
 */
#include "examples/profile/demo_profile_card.h"

#include "kit/ext/orv_texture2d_ext.h"
#include "kit/web/orv_random_user_name_generator.h"

void DemoProfileCard::Start() {
  if (playerName) playerName->SetText(OrvRandomPlayerNameGenerator().Execute());
  OrvRandomUserSettings* s = settings.Get();
  online_ = s && s->online;
  // Without a settings asset the card starts offline and uses the client's default address. The
  // client must exist before Apply, whose online branch uses it unchecked.
  client_ = std::make_unique<OrvRandomUserApiRestClient>(s ? s->url : std::string(OrvRandomUserApiRestClient::kUrl));
  Apply();
}

void DemoProfileCard::ToggleOnline() {
  online_ = !online_;
  Apply();
}

void DemoProfileCard::Show(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* image = avatar.Get()) {
    image->sprite = std::move(sprite);
    image->color = engine::Color::White();
  }
}

void DemoProfileCard::Apply() {
  StopAllRoutines();
  // Both sources are told to cancel, whichever was running, because no record is kept of which one
  // it was.
  if (client_) client_->SetIsGetRandomUserPictureRoutineCancelled(true);
  if (localUsers) localUsers->SetIsGetRandomUserPictureRoutineCancelled(true);
  if (switchLabel) switchLabel->SetText(online_ ? "Online: on" : "Online: off");
  if (switchImage)
    switchImage->color = online_ ? engine::Color(0.13f, 0.77f, 0.37f) : engine::Color(0.39f, 0.45f, 0.55f);
  if (online_) {
    if (status) status->SetText("Fetching from " + client_->Url());
    StartRoutine(client_->GetRandomUserPictureRoutine(
        [this](std::shared_ptr<engine::Texture2D> texture) {
          Show(OrvTexture2DExt::ConvertToSprite(std::move(texture)));
          if (status) status->SetText("A portrait from " + client_->Url());
        },
        [this](const std::string& error) {
          if (status) status->SetText("<color=#DC2626>Error: " + error + "</color>");
        },
        waitSeconds));
  } else if (OrvLocalRandomUserController* users = localUsers.Get()) {
    // The cast cuts off the fraction: a waitSeconds of 2.5 is shown as 2 s, while the routine
    // still gets 2.5.
    if (status)
      status->SetText("Local avatars, a new one every " + std::to_string(static_cast<int>(waitSeconds)) + " s");
    StartRoutine(users->GetRandomUserPictureRoutine([this](std::shared_ptr<engine::Sprite> s) { Show(std::move(s)); },
                                                    nullptr, waitSeconds));
  }
}
