// The profile card example as a player meets it: a random player name, an avatar from the bundled
// pictures that changes every few seconds, and an online switch whose errors show on the card
// (tests reach no other machine, so the configured service is refused here).

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include "app/game.h"
#include "app/game_types.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "examples/profile/demo_profile_card.h"
#include "kit/web/orv_local_random_user_controller.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Each test gets its own application with the demo scene loaded and two frames already run. The
// helpers look objects up by name on every call, so they read the card as it stands at that
// moment, and a name absent from the scene is not handled.
class ProfileCardDemoTest : public ::testing::Test {
 protected:
  ProfileCardDemoTest() {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR, app::kExamplesBuildFile);
    Input::Of(app).SetScreenSize(540, 960);
    app.Scenes().LoadScene("ProfileCardDemo");
    app.RunFrames(2);
  }
  std::string Text(const char* object) { return app.FindObject(object)->GetComponent<TextLabel>()->text; }
  Image& Avatar() { return *app.FindObject("Avatar")->GetComponent<Image>(); }
  // Presses the centre of the object's on-screen rectangle: the scripted tap is set 0.05 s ahead
  // of the current game time, and the 0.2 s run carries the game past it before the caller checks
  // the result.
  void Tap(const char* object) {
    const Vec2 at = app.FindObject(object)->GetComponent<RectTransform>()->ScreenRect().Center();
    auto script = std::make_unique<ScriptInput>();
    script->Tap(app.GetTime().time + 0.05, at.x, at.y);
    Input::Of(app).AddSource(std::move(script));
    app.RunFor(0.2);
  }
  // Counts from the application's creation, so anything logged while the scene loaded counts too.
  size_t Complaints() { return app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning); }

  Application app{testing_support::QuietOptions()};
};

TEST_F(ProfileCardDemoTest, OfflineTheCardShowsANameAndChangingLocalAvatars) {
  // The whole text must match: "Player7" passes, "Player1234" does not.
  EXPECT_TRUE(std::regex_match(Text("PlayerName"), std::regex("Player[0-9]{1,3}"))) << Text("PlayerName");
  EXPECT_EQ(Text("SwitchLabel"), "Online: off");
  auto* users = app.FindObjectOfType<OrvLocalRandomUserController>();
  ASSERT_EQ(users->avatars.size(), 5u);
  EXPECT_EQ(users->avatars[0]->Texture()->Width(), 128);
  // Eight looks, 3 s apart, span 21 s of game time. Repeated pictures are fine, as two distinct
  // sprites are enough.
  std::set<const Sprite*> shown;
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(Avatar().sprite, nullptr);
    EXPECT_NE(std::find(users->avatars.begin(), users->avatars.end(), Avatar().sprite), users->avatars.end());
    shown.insert(Avatar().sprite.get());
    app.RunFor(3.0);
  }
  EXPECT_GE(shown.size(), 2u) << "the avatar changes";
  EXPECT_EQ(Complaints(), 0u);
}

TEST_F(ProfileCardDemoTest, TheOnlineSwitchRunsTheWebClientAndShowsItsErrors) {
  Tap("OnlineSwitch");
  EXPECT_EQ(Text("SwitchLabel"), "Online: on");
  // The limit is real time, while each pass advances the game by one frame. Running out of time
  // does not hang the test; the check after the loop then fails and prints the status.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Text("Status").find("Error") == std::string::npos && std::chrono::steady_clock::now() < until) {
    app.Frame(testing_support::kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop stops at any error, so this pins down which one it was.
  EXPECT_NE(Text("Status").find("Error: refused a host that is not this machine"), std::string::npos) << Text("Status");
  Tap("OnlineSwitch");
  EXPECT_EQ(Text("SwitchLabel"), "Online: off");
  EXPECT_NE(Text("Status").find("Local avatars"), std::string::npos);
  // The refusal shows on the card without adding a warning or error to the log.
  EXPECT_EQ(Complaints(), 0u);
}

}  // namespace
