/*
 * Checks two groups of helpers for enumerations. The flag tests compare the bits of a value with
 * flags given one by one or as a span. The attribute lookup searches a table registered for the
 * enumeration's type and returns a pointer to the annotation of the requested type, or null if
 * there is none; it throws for a value without a member and for a member with several annotations
 * of that type.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "engine/data/enum_attributes.h"
#include "kit/ext/orv_enum_ext.h"

namespace ext_test {

// The values are separate bits, so Left | Right is 3, a value that no member has.
enum class Sides { None = 0, Left = 1, Right = 2, Top = 4 };
// Red has the same number as Left and Green the same as Right, so only the type can keep the two
// enumerations apart.
enum class Colour { Red = 1, Green = 2 };

struct Label {
  std::string text;
};
struct Weight {
  int grams = 0;
};

// The values run from 0 for Apple to 3 for Cherry, and Quince is a second name for Pear's 1.
enum class Fruit { Apple, Pear, Plum, Cherry, Quince = Pear };

}  // namespace ext_test

ENGINE_ENUM_MEMBERS(ext_test::Sides, None, Left, Right, Top)
ENGINE_ENUM_MEMBERS(ext_test::Colour, Red, Green)
ENGINE_ENUM_MEMBERS(ext_test::Fruit, Apple, Pear, Plum, Cherry, Quince)

template <>
struct engine::EnumAttributes<ext_test::Fruit> {
  using F = ext_test::Fruit;
  // A row pairs a member with one annotation of any type. Apple has two of different types, which
  // is unambiguous; Plum has two of the same type; Cherry has none.
  static inline const engine::EnumAttributeTable<F> table{
      {F::Apple, ext_test::Label{"apple"}}, {F::Apple, ext_test::Weight{180}},    {F::Pear, ext_test::Label{"pear"}},
      {F::Plum, ext_test::Label{"plum"}},   {F::Plum, ext_test::Label{"damson"}},
  };
};

namespace {

using namespace ext_test;

// A scoped enumeration has no built-in | operator, so the values pass through int.
Sides operator|(Sides a, Sides b) { return static_cast<Sides>(static_cast<int>(a) | static_cast<int>(b)); }

// Turns a call that does not compile into false, so that a test can assert it. This works only
// while HasFlags rejects wrong types in its declaration; an error inside its body would stop the
// build instead.
template <class A, class B>
concept FlagsCompile = requires(A a, B b) {
  OrvEnumExt::HasFlags(a, b);
};
template <class A, class B>
concept AnyFlagCompiles = requires(A a, B b) {
  OrvEnumExt::HasAnyFlag(a, b);
};

TEST(OrvEnumExtTest, HasFlagsNeedsEveryFlagAndHasAnyFlagOne) {
  const Sides both = Sides::Left | Sides::Right;
  EXPECT_TRUE(OrvEnumExt::HasFlags(both, Sides::Left, Sides::Right));
  EXPECT_FALSE(OrvEnumExt::HasFlags(both, Sides::Left, Sides::Top));
  EXPECT_TRUE(OrvEnumExt::HasAnyFlag(both, Sides::Top, Sides::Right));
  EXPECT_FALSE(OrvEnumExt::HasAnyFlag(both, Sides::Top));
  // A flag counts only when all of its bits are set.
  EXPECT_FALSE(OrvEnumExt::HasFlags(Sides::Left, both));
  // Left is 1 and both is 3, so only one of its two bits is set, and Top's bit is missing too: no
  // flag in the list counts.
  EXPECT_FALSE(OrvEnumExt::HasAnyFlag(Sides::Left, both, Sides::Top));
}

TEST(OrvEnumExtTest, NoFlagsAndZeroFlags) {
  // With no flags given, "every flag is set" holds because nothing contradicts it, and "at least
  // one is set" fails.
  EXPECT_TRUE(OrvEnumExt::HasFlags(Sides::Left));
  EXPECT_FALSE(OrvEnumExt::HasAnyFlag(Sides::Left));
  // A flag whose value is 0 is set in every value, 0 included.
  EXPECT_TRUE(OrvEnumExt::HasFlags(Sides::Left, Sides::None));
  EXPECT_TRUE(OrvEnumExt::HasFlags(Sides::None, Sides::None));
  // Top's bit is missing from 0, but None asks for no bits and is therefore found.
  EXPECT_TRUE(OrvEnumExt::HasAnyFlag(Sides::None, Sides::Top, Sides::None));
}

TEST(OrvEnumExtTest, FlagListsWorkAsWell) {
  const std::array<Sides, 2> wanted{Sides::Left, Sides::Top};
  EXPECT_FALSE(OrvEnumExt::HasFlags(Sides::Left | Sides::Right, std::span<const Sides>(wanted)));
  EXPECT_TRUE(OrvEnumExt::HasAnyFlag(Sides::Left | Sides::Right, std::span<const Sides>(wanted)));
  EXPECT_TRUE(OrvEnumExt::HasFlags(Sides::Left, std::span<const Sides>()));
  EXPECT_FALSE(OrvEnumExt::HasAnyFlag(Sides::Left, std::span<const Sides>()));
}

TEST(OrvEnumExtTest, AFlagOfAnotherEnumerationDoesNotCompile) {
  // The positive case shows that the concept can be true at all; otherwise the refusals below
  // could hold for an unrelated reason.
  static_assert(FlagsCompile<Sides, Sides>);
  static_assert(!FlagsCompile<Sides, Colour>);
  static_assert(!FlagsCompile<Sides, int>);
  static_assert(!AnyFlagCompiles<Colour, Sides>);
  SUCCEED();
}

TEST(OrvEnumExtTest, GetAttributeFindsTheOneAnnotationOfTheKind) {
  const Label* apple = OrvEnumExt::GetAttribute<Label>(Fruit::Apple);
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(apple->text, "apple");
  const Weight* weight = OrvEnumExt::GetAttribute<Weight>(Fruit::Apple);
  ASSERT_NE(weight, nullptr);
  EXPECT_EQ(weight->grams, 180);
  // Pear has a label but no weight, and Cherry has no row at all. Both give null and not an
  // exception, because both are members.
  EXPECT_EQ(OrvEnumExt::GetAttribute<Weight>(Fruit::Pear), nullptr);
  EXPECT_EQ(OrvEnumExt::GetAttribute<Label>(Fruit::Cherry), nullptr);
  // Quince shares Pear's value, and so its annotations.
  ASSERT_NE(OrvEnumExt::GetAttribute<Label>(Fruit::Quince), nullptr);
  EXPECT_EQ(OrvEnumExt::GetAttribute<Label>(Fruit::Quince)->text, "pear");
  // An enumeration without a table has no annotations.
  EXPECT_EQ(OrvEnumExt::GetAttribute<Label>(Sides::Left), nullptr);
}

TEST(OrvEnumExtTest, GetAttributeRejectsValuesWithoutAMemberAndAmbiguousAnnotations) {
  // The members end at 3, so 9 names none of them.
  EXPECT_THROW(OrvEnumExt::GetAttribute<Label>(static_cast<Fruit>(9)), std::invalid_argument);
  // A combination of flags names no member.
  EXPECT_THROW(OrvEnumExt::GetAttribute<Label>(Sides::Left | Sides::Right), std::invalid_argument);
  try {
    OrvEnumExt::GetAttribute<Label>(Fruit::Plum);
    ADD_FAILURE() << "two labels on Plum";
  } catch (const std::logic_error& e) {
    // std::invalid_argument derives from std::logic_error, so this handler would catch it as well.
    // The cast makes sure that an ambiguous annotation is not reported as a value without a
    // member.
    EXPECT_EQ(dynamic_cast<const std::invalid_argument*>(&e), nullptr);
    EXPECT_NE(std::string(e.what()).find("Plum"), std::string::npos) << e.what();
  }
  // Another kind on the same member is still found.
  EXPECT_EQ(OrvEnumExt::GetAttribute<Weight>(Fruit::Plum), nullptr);
}

}  // namespace
