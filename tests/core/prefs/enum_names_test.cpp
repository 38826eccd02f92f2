// Member names of enumerations (engine/data/enum.h), which give the preference keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/data/enum.h"

namespace {

enum class Keys { LevelInfo, UserInfo };
// Two names share 5 to show which one is printed, and the eight-bit type puts the upper limit for
// numbers at 255.
enum class Tiny : uint8_t { Low = 1, Mid = 5, AlsoMid = 5, High = 200 };
enum class Signed : int16_t { Minus = -3, Zero = 0 };
enum Plain { PlainA = 10, PlainB = 20 };
// Has no member table, so NamedEnum must reject it below.
enum class Unnamed { X };

struct Outer {
  enum class Inner { First, Second };
};

}  // namespace

// The order of the names matters where values repeat: Mid is listed before AlsoMid, so 5 prints as
// Mid.
ENGINE_ENUM_MEMBERS(Keys, LevelInfo, UserInfo)
ENGINE_ENUM_MEMBERS(Tiny, Low, Mid, AlsoMid, High)
ENGINE_ENUM_MEMBERS(Outer::Inner, First, Second)
ENGINE_ENUM_MEMBERS(Plain, PlainA, PlainB)

// Written out by hand, as a type without the macro does.
template <>
struct engine::EnumMembers<Signed> {
  // The size is written out and has to match the pairs: a larger one would still compile and leave
  // entries with empty names.
  static constexpr std::array<std::pair<Signed, std::string_view>, 2> members{
      {{Signed::Minus, "Minus"}, {Signed::Zero, "Zero"}}};
};

namespace {

static_assert(engine::NamedEnum<Keys> && engine::NamedEnum<Signed> && engine::NamedEnum<Plain>);
static_assert(!engine::NamedEnum<Unnamed> && !engine::NamedEnum<int>);
// Both names for 5 count, so a table can hold more entries than there are distinct values.
static_assert(engine::EnumMembers<Tiny>::members.size() == 4);

TEST(EnumNames, ToStringGivesTheMemberNameOrTheNumber) {
  EXPECT_EQ(engine::EnumToString(Keys::LevelInfo), "LevelInfo");
  EXPECT_EQ(engine::EnumToString(Keys::UserInfo), "UserInfo");
  EXPECT_EQ(engine::EnumToString(Outer::Inner::Second), "Second");
  EXPECT_EQ(engine::EnumToString(PlainB), "PlainB");
  EXPECT_EQ(engine::EnumToString(Signed::Minus), "Minus");
  EXPECT_EQ(engine::EnumToString(Tiny::AlsoMid), "Mid");  // the first member of a shared value
  EXPECT_EQ(engine::EnumToString(static_cast<Keys>(7)), "7");
  EXPECT_EQ(engine::EnumToString(static_cast<Signed>(-40)), "-40");
  EXPECT_EQ(engine::EnumToString(static_cast<Tiny>(255)), "255");  // a number, not a character
}

// A number need not belong to a member: 0 and 255 are accepted because they fit in uint8_t, while
// 256 and -1 do not. Nothing is trimmed or case-folded, and a plus sign, a hex prefix or a list of
// names is refused.
TEST(EnumNames, FromStringMatchesNamesExactlyOrReadsADecimalNumber) {
  struct Case {
    const char* text;
    std::optional<Tiny> expected;
  };
  const Case cases[] = {
      {"Low", Tiny::Low},
      {"AlsoMid", Tiny::AlsoMid},
      {"High", Tiny::High},
      {"5", Tiny::Mid},
      {"0", Tiny(0)},
      {"255", Tiny(255)},
      {"low", std::nullopt},
      {"LOW", std::nullopt},
      {" Low", std::nullopt},
      {"Low ", std::nullopt},
      {"", std::nullopt},
      {"256", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"5x", std::nullopt},
      {"0x5", std::nullopt},
      {"Low,High", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::EnumFromString<Tiny>(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(engine::EnumFromString<Signed>("-3"), Signed::Minus);
  // These two lines straddle the lower limit of int16_t: -32768 has no name but fits, while -32769
  // is one too low and is refused, not wrapped around.
  EXPECT_EQ(engine::EnumFromString<Signed>("-32768"), Signed(-32768));
  EXPECT_EQ(engine::EnumFromString<Signed>("-32769"), std::nullopt);
  EXPECT_EQ(engine::EnumFromString<Outer::Inner>("First"), Outer::Inner::First);
  EXPECT_EQ(engine::EnumFromString<Plain>("PlainA"), PlainA);
}

}  // namespace
