// Random picks, shuffles and random points on a segment.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "kit/ext/orv_array_ext.h"
#include "kit/ext/orv_ilist_ext.h"
#include "kit/ext/orv_vector3_util.h"
#include "tests/support/test_app.h"

using engine::Vec3;

namespace {

class RandomExtTest : public ::testing::Test {
 protected:
  engine::Application app{testing_support::QuietOptions()};
};

TEST_F(RandomExtTest, GetRandomPicksEveryElementAndRepeatsWithTheSeed) {
  const std::vector<std::string> names{"a", "b", "c"};
  // GetRandom is given no generator, yet seeding app.Rng() makes its picks repeat, so it draws
  // from the engine's source.
  auto draw = [&](uint32_t seed) {
    app.Rng().Seed(seed);
    std::vector<std::string> picks;
    // With 60 draws from three names, the chance of missing a given one is (2/3)^60, below one in
    // ten billion, and the fixed seed makes the result the same on every run.
    for (int i = 0; i < 60; ++i) picks.push_back(OrvArrayExt::GetRandom(names));
    return picks;
  };
  const std::vector<std::string> first = draw(11);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(draw(11), first);  // the engine's source: the same seed, the same picks

  std::array<int, 1> one{42};
  EXPECT_EQ(OrvArrayExt::GetRandom(one), 42);
  OrvArrayExt::GetRandom(one) = 7;  // a reference to the element itself
  EXPECT_EQ(one[0], 7);
}

TEST_F(RandomExtTest, GetRandomOnAnEmptyListThrowsOutOfRange) {
  const std::vector<int> none;
  try {
    OrvArrayExt::GetRandom(none);
    ADD_FAILURE() << "picked from an empty list";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("empty"), std::string::npos) << e.what();
  }
  // A default-constructed span is empty too and must fail in the same way as the empty vector.
  EXPECT_THROW(OrvArrayExt::GetRandom(std::span<int>()), std::out_of_range);
}

TEST_F(RandomExtTest, ShuffleKeepsTheElementsAndReachesEveryOrder) {
  std::vector<int> one{5};
  // Lists of one element and of none have nothing to swap, so they check the shuffle's loop
  // bounds.
  OrvIListExt::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{5});
  std::vector<int> none;
  OrvIListExt::Shuffle(none);
  EXPECT_TRUE(none.empty());

  // 600 shuffles of three: each of the six orders is missed with probability (5/6)^600.
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> v{1, 2, 3};
    OrvIListExt::Shuffle(v);
    // Sorts a copy, because v has to keep its shuffled order for the set below. The sorted copy
    // shows that no element was lost or doubled.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    orders.insert(v);
  }
  EXPECT_EQ(orders.size(), 6u);

  // Its own generator: shuffling does not move the engine's seeded source.
  app.Rng().Seed(3);
  // The first number after seeding with 3. If the shuffle drew from this source, the draw after it
  // would come later in the sequence and would very likely differ.
  const int expected = app.Rng().Range(0, 1000);
  app.Rng().Seed(3);
  std::array<int, 4> a{1, 2, 3, 4};
  OrvIListExt::Shuffle(a);
  EXPECT_EQ(app.Rng().Range(0, 1000), expected);
}

TEST_F(RandomExtTest, RandomPointsLieOnTheSegmentWithinThePaddings) {
  const Vec3 min(0, 0, 0), max(10, 20, 30);
  for (int i = 0; i < 200; ++i) {
    const Vec3 p = OrvVector3Util::GetRandomVector3Between(min, max);
    // Dividing x by its range gives back the factor, and y and z must follow from it. Separate
    // factors per component would fill the whole box between the two corners instead of the
    // segment.
    const float t = p.x / 10.0f;  // one t for all three components
    ASSERT_GE(t, 0.0f);
    ASSERT_LE(t, 1.0f);
    ASSERT_NEAR(p.y, 20.0f * t, 1e-4f);
    ASSERT_NEAR(p.z, 30.0f * t, 1e-4f);

    // The paddings are fractions of the segment cut off at each end: 0.1 and 0.1 keep the factor
    // between 0.1 and 0.9, so x stays between 1 and 9.
    const Vec3 q = OrvVector3Util::GetRandomVector3Between(min, max, 0.1f, 0.1f);
    ASSERT_GE(q.x, 1.0f - 1e-4f);
    ASSERT_LE(q.x, 9.0f + 1e-4f);
    ASSERT_NEAR(q.z, 3.0f * q.x, 1e-3f);

    // Paddings of one half from both ends leave a single point, the middle (2, 2, 1). Here y falls
    // from 4 to 0 and z stays the same, so the first point need not be the smaller one in each
    // component.
    const Vec3 mid = OrvVector3Util::GetRandomVector3Between(Vec3(-2, 4, 1), Vec3(6, 0, 1), 0.5f, 0.5f);
    ASSERT_NEAR(mid.x, 2.0f, 1e-5f);
    ASSERT_NEAR(mid.y, 2.0f, 1e-5f);
    ASSERT_NEAR(mid.z, 1.0f, 1e-5f);
  }
}

}  // namespace
