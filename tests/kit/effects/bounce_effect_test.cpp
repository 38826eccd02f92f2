#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/tween/tweens.h"
#include "kit/effects/orv_bounce_effect.h"
#include "tests/kit/effects/effects_fixture.h"

using namespace engine;

namespace {

class BounceEffectTest : public effects_test::EffectsTest {
 protected:
  SceneObject& coin = app.CreateObject("Coin");
  float Height() const { return coin.GetTransform().Position().y; }
  // Index of the first frame (from 0) at which the height is within 1e-4 of `y`, from frame `from` on.
  static int FirstAt(const std::vector<float>& ys, float y, int from = 0) {
    for (int i = from; i < static_cast<int>(ys.size()); ++i)
      if (std::abs(ys[i] - y) < 1e-4f) return i;
    return -1;
  }
};

TEST_F(BounceEffectTest, WithTheDefaultsRisesOneUnitInAQuarterSecondFallsBackAndBouncesEveryHalfSecond) {
  coin.GetTransform().SetPosition({2, 3, 0});
  coin.AddComponent<OrvBounceEffect>();
  const std::vector<float> ys = Follow(100, [this] { return Height(); });
  // The first call comes after the first frame's tweens; its rise runs from the second frame.
  const int top = FirstAt(ys, 4.0f);
  const int landed = FirstAt(ys, 3.0f, top);
  const int nextTop = FirstAt(ys, 4.0f, landed);
  EXPECT_EQ(top, 15);                         // frames 2..16: 0.25 s
  EXPECT_EQ(landed - top, 15);                // 0.25 s down
  EXPECT_EQ(nextTop - top, 30);               // the next bounce 0.5 s after the last
  EXPECT_EQ(FirstAt(ys, 3.0f, nextTop), 60);  // and it lands where it started: no drift
  EXPECT_LT(ys[top - 1], 4.0f);
  EXPECT_GT(ys[3], 3.0f);
  // Ease-out up, ease-in down: quick near the ground, slow near the top.
  EXPECT_GT(ys[top - 13] - ys[top - 14], ys[top] - ys[top - 1]);
  EXPECT_LT(ys[landed] - ys[landed - 1], ys[top + 2] - ys[top + 1]);
  EXPECT_FLOAT_EQ(*std::max_element(ys.begin(), ys.end()), 4.0f);
  EXPECT_FLOAT_EQ(*std::min_element(ys.begin(), ys.end()), 3.0f);
  EXPECT_EQ(coin.GetTransform().Position().x, 2.0f);  // y only
}

TEST_F(BounceEffectTest, HoldsItsRhythmAtUnevenFrameTimes) {
  coin.AddComponent<OrvBounceEffect>();
  for (int i = 0; i < 300; ++i) app.Frame(i % 3 == 0 ? 0.031 : 0.013);  // about 6 s
  Tweens::Of(app).KillAll(true);
  EXPECT_NEAR(Height(), 0.0f, 1e-4f);
}

TEST_F(BounceEffectTest, DisablingMidRiseFinishesTheRiseAndTheFallAndStartsNoFurtherBounce) {
  auto& bounce = coin.AddComponent<OrvBounceEffect>();
  Frames(8);
  EXPECT_GT(Height(), 0.0f);
  EXPECT_LT(Height(), 1.0f);
  bounce.SetEnabled(false);
  const std::vector<float> ys = Follow(60, [this] { return Height(); });
  EXPECT_FLOAT_EQ(*std::max_element(ys.begin(), ys.end()), 1.0f);
  const int landed = FirstAt(ys, 0.0f);
  EXPECT_EQ(landed, 22);  // 8 + 23 frames: the rise's 15 and the fall's 15 after the first call
  EXPECT_TRUE(std::all_of(ys.begin() + landed, ys.end(), [](float y) { return y == 0.0f; }));
  bounce.SetEnabled(true);  // enabled again, it bounces again
  Frames(10);
  EXPECT_GT(Height(), 0.0f);
}

TEST_F(BounceEffectTest, ATooShortBounceTimeIsRefusedWithAnErrorAndNothingMoves) {
  for (const float time : {0.00001f, 0.0f, -0.5f, std::nanf("")}) {
    SCOPED_TRACE(time);
    SceneObject& o = app.CreateObject("Coin");
    auto& bounce = o.AddComponent<OrvBounceEffect>();
    const size_t before = Errors();
    bounce.SetEnabled(false);
    bounce.SetBounceTime(time);
    bounce.SetEnabled(true);
    EXPECT_EQ(Errors(), before + 1);
    Frames(30);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 0, 0));
    o.Destroy();
  }
}

TEST_F(BounceEffectTest, ANotFiniteHeightMovesNothing) {
  auto& bounce = coin.AddComponent<OrvBounceEffect>();
  bounce.SetBounceHeight(std::numeric_limits<float>::infinity());
  Frames(40);
  EXPECT_TRUE(IsFinite(coin.GetTransform().Position()));
  EXPECT_EQ(Height(), 0.0f);
}

TEST_F(BounceEffectTest, ADestroyedCoinStopsBouncingWithoutErrors) {
  coin.AddComponent<OrvBounceEffect>();
  Frames(5);
  coin.Destroy();
  Frames(60);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(Tweens::Of(app).ActiveCount(), 0u);
}

}  // namespace
