/*
 * Checks three small helpers without a shared fixture: the generators that join a prefix and a
 * random number, the record that is read from the service's JSON answer, and the conversion of a
 * texture to a sprite.
 */
#include "kit/web/orv_random_user_name_generator.h"

#include <gtest/gtest.h>

#include <set>

#include "kit/ext/orv_texture2d_ext.h"
#include "kit/web/orv_random_user_api_response.h"

namespace {

TEST(OrvRandomUserNameGenerator, PrefixesAndRanges) {
  OrvRandomPlayerNameGenerator player;
  EXPECT_EQ(player.NamePrefix(), "Player");
  // The upper bound is excluded, so 10 to 11 leaves only 10, however often it is drawn.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(player.Execute(10, 11), "Player10");
  EXPECT_EQ(OrvRandomUserNameGenerator("Bot").Execute(3, 4), "Bot3");
  // A single argument is the upper bound with 0 below it, so only 0 is left.
  EXPECT_EQ(OrvRandomUserNameGenerator().Execute(1), "User0");

  std::set<int> numbers;
  OrvRandomUserNameGenerator user;
  for (int i = 0; i < 5000; ++i) {
    const std::string name = user.Execute();
    ASSERT_EQ(name.rfind("User", 0), 0u) << name;
    const int n = std::stoi(name.substr(4));
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 1000);
    EXPECT_EQ(name, "User" + std::to_string(n));
    numbers.insert(n);
  }
  // With even draws, 5000 from 1000 numbers miss about seven, so 900 leaves a wide margin.
  EXPECT_GT(numbers.size(), 900u) << "the whole range comes up";
}

TEST(OrvRandomUserApiResponse, ReadsTheFieldsItNeedsAndIgnoresTheRest) {
  const auto r = engine::FromRecordJson<OrvRandomUserApiResponse>(
      R"({"results":[{"picture":{"large":"https://x/1.jpg","medium":"m"},"email":"e"},{}],"info":{"page":1}})");
  ASSERT_EQ(r.results.size(), 2u);
  ASSERT_TRUE(r.results[0].picture.has_value());
  EXPECT_EQ(r.results[0].picture->large, "https://x/1.jpg");
  EXPECT_FALSE(r.results[1].picture.has_value());
  EXPECT_TRUE(engine::FromRecordJson<OrvRandomUserApiResponse>("{}").results.empty());
}

TEST(OrvTexture2DExt, ConvertToSpriteCoversTheWholeTexture) {
  auto texture = std::make_shared<engine::Texture2D>(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255));
  auto sprite = OrvTexture2DExt::ConvertToSprite(texture);
  EXPECT_EQ(sprite->Texture(), texture);
  EXPECT_EQ(sprite->Rect(), (engine::SpriteRect{0, 0, 4, 2}));
  EXPECT_EQ(sprite->Pivot(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite->PixelsPerUnit(), 100.0f);
  // At 100 pixels per unit, 4 x 2 pixels measure 0.04 x 0.02.
  EXPECT_EQ(sprite->WorldSize(), engine::Vec2(0.04f, 0.02f));
  EXPECT_THROW(OrvTexture2DExt::ConvertToSprite(nullptr), std::invalid_argument);
}

}  // namespace
