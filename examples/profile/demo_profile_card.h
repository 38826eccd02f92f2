#pragma once
// Example: a profile card with a random player name and an avatar that changes every few
// seconds, from the local avatars or, switched online, from the random-user web service named
// by the settings asset (whose `online` field gives the switch's first position). Errors of the
// web client show in the status label.
//
//   {"type": "DemoProfileCard", "avatar": {"ref": "avatar"}, "playerName": {"ref": "name"},
//    "status": {"ref": "status"}, "switchLabel": {"ref": "switchLabel"}, "switchImage": {"ref": "switch"},
//    "localUsers": {"ref": "users"}, "settings": {"asset": "resources/RandomUser/OrvRandomUserSettings.json"},
//    "waitSeconds": 3}
//   "onClick": [{"target": "card", "component": "DemoProfileCard", "operation": "ToggleOnline"}]

#include <memory>

#include "engine/core/component.h"
#include "engine/data/asset_refs.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "kit/web/orv_local_random_user_controller.h"
#include "kit/web/orv_random_user_api_rest_client.h"
#include "kit/web/orv_random_user_settings.h"

class DemoProfileCard : public engine::Component {
 public:
  DemoProfileCard() { SetUsesFrameHooks(false); }

  void Start() override;
  void ToggleOnline();
  bool Online() const { return online_; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("avatar", &DemoProfileCard::avatar)
        .Field("playerName", &DemoProfileCard::playerName)
        .Field("status", &DemoProfileCard::status)
        .Field("switchLabel", &DemoProfileCard::switchLabel)
        .Field("switchImage", &DemoProfileCard::switchImage)
        .Field("localUsers", &DemoProfileCard::localUsers)
        .Field("settings", &DemoProfileCard::settings)
        .Field("waitSeconds", &DemoProfileCard::waitSeconds)
        .Operation("ToggleOnline", &DemoProfileCard::ToggleOnline);
  }

 private:
  void Apply();
  void Show(std::shared_ptr<engine::Sprite> sprite);

  engine::Ref<engine::Image> avatar;
  engine::Ref<engine::TextLabel> playerName;
  engine::Ref<engine::TextLabel> status;
  engine::Ref<engine::TextLabel> switchLabel;
  engine::Ref<engine::Image> switchImage;
  engine::Ref<OrvLocalRandomUserController> localUsers;
  engine::AssetRef<OrvRandomUserSettings> settings;
  float waitSeconds = 3.0f;

  bool online_ = false;
  std::unique_ptr<OrvRandomUserApiRestClient> client_;
};
