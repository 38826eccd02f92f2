/*
 * Runs the local picture routine in a quiet headless application holding three one-pixel avatars,
 * and checks when sprites arrive, how cancelling ends the routine and what an empty list leads to.
 * Start launches the routine with callbacks that record a sprite together with the game time, so a
 * test starts it, advances frames and then reads the recorded lists.
 */
#include "kit/web/orv_local_random_user_controller.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::kFrame;

std::shared_ptr<engine::Sprite> OnePixelSprite(uint8_t red) {
  return engine::Sprite::Create(std::make_shared<engine::Texture2D>(1, 1, std::vector<uint8_t>{red, 0, 0, 255}));
}

class LocalControllerTest : public ::testing::Test {
 protected:
  LocalControllerTest() : app(testing_support::QuietOptions()) {
    controller = &app.CreateObject("Users").AddComponent<OrvLocalRandomUserController>();
    for (uint8_t r : {10, 20, 30}) controller->avatars.push_back(OnePixelSprite(r));
  }
  void Start(float waitSeconds) {
    controller->StartRoutine(controller->GetRandomUserPictureRoutine(
        [this](std::shared_ptr<engine::Sprite> s) {
          got.push_back(s);
          times.push_back(app.GetTime().time);
          // Raising the flag from inside the callback shows that the routine looks at it after
          // handing out a sprite.
          if (cancelInGet) controller->SetIsGetRandomUserPictureRoutineCancelled(true);
        },
        [this](const std::string&) { ++errors; }, waitSeconds));
  }

  engine::Application app;
  OrvLocalRandomUserController* controller;
  std::vector<std::shared_ptr<engine::Sprite>> got;
  std::vector<double> times;
  int errors = 0;
  bool cancelInGet = false;
};

TEST_F(LocalControllerTest, HandsOutAvatarsAtOnceAndThenAfterEveryPause) {
  Start(2.0f);
  ASSERT_EQ(got.size(), 1u);
  app.RunFor(4.5);
  ASSERT_EQ(got.size(), 3u);
  // Arrivals fall on frame boundaries, so a pause may come out up to one frame off. In 4.5 s they
  // come at about 0, 2 and 4.
  EXPECT_NEAR(times[1] - times[0], 2.0, kFrame + 1e-9);
  EXPECT_NEAR(times[2] - times[1], 2.0, kFrame + 1e-9);
  for (const auto& s : got)
    EXPECT_NE(std::find(controller->avatars.begin(), controller->avatars.end(), s), controller->avatars.end());
  EXPECT_EQ(errors, 0);
}

TEST_F(LocalControllerTest, WithoutAPauseOneAvatarAFrameFromTheWholeList) {
  Start(-1.0f);
  // Start has already delivered the first sprite, so 199 frames make 200.
  app.RunFrames(199);
  EXPECT_EQ(got.size(), 200u);
  std::set<const engine::Sprite*> seen;
  for (const auto& s : got) seen.insert(s.get());
  EXPECT_EQ(seen.size(), 3u) << "every avatar comes up";
}

TEST_F(LocalControllerTest, CancellingInsideOnGetEndsTheRoutine) {
  cancelInGet = true;
  Start(-1.0f);
  app.RunFrames(10);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(app.RunningRoutines(), 0u);
}

TEST_F(LocalControllerTest, StartingResetsTheFlagAndAnEmptyListIsALoggedFailure) {
  controller->SetIsGetRandomUserPictureRoutineCancelled(true);
  Start(1.0f);
  EXPECT_EQ(got.size(), 1u);
  // Ends the routine still in its pause, so that the running count below concerns the second start
  // alone.
  controller->StopAllRoutines();

  controller->avatars.clear();
  got.clear();
  Start(1.0f);
  app.RunFrames(2);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(app.RunningRoutines(), 0u);
  ASSERT_FALSE(app.GetLog().Entries().empty());
  EXPECT_EQ(app.GetLog().Entries().back().level, engine::LogLevel::Error);
  EXPECT_NE(app.GetLog().Entries().back().message.find("no avatars"), std::string::npos);
}

}  // namespace
