/*
 * Compares the strings built by the rich-text helpers with exact literals, since a tag that is off
 * by one character is a different tag. Text and value go in as text, number or colour and come
 * back as a new string, so calls nest without shared state. The cases go from the plain tag forms
 * to number formatting, colour conversion, absent arguments and nesting.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/ext/orv_rich_text_ext.h"

namespace {

using R = OrvRichTextExt;

TEST(OrvRichTextExtTest, EveryFormWritesItsExactTags) {
  // Both sides are owning strings, so the results of the calls stay valid until the loop reads
  // them.
  struct Case {
    std::string actual;
    std::string expected;
  };
  // Sizes and positions are given as numbers and as text, because both must end in the same tag
  // form: 4, 0.25f and "4" all gain the plus sign in front. Line feed and tab have no tag and only
  // append a character.
  const Case cases[] = {
      {R::ToBold("Hi"), "<b>Hi</b>"},
      {R::ToItalic("Hi"), "<i>Hi</i>"},
      {R::ToUnderline("Hi"), "<u>Hi</u>"},
      {R::ToSubscript("Hi"), "<sub>Hi</sub>"},
      {R::ToSuperscript("Hi"), "<sup>Hi</sup>"},
      {R::ToColor("Hi", engine::Color(1, 0, 0)), "<color=#FF0000>Hi</color>"},
      {R::ToColor("Hi", "red"), "<color=red>Hi</color>"},
      {R::ToColor("Hi", "#00FF0080"), "<color=#00FF0080>Hi</color>"},
      {R::ToPosition("Hi", 1.5f), "<pos=1.5>Hi</pos>"},
      {R::ToPosition("Hi", "10%"), "<pos=10%>Hi</pos>"},
      {R::ToSize("Hi", 20), "<size=20>Hi</size>"},
      {R::ToSize("Hi", 1.5f), "<size=1.5>Hi</size>"},
      {R::ToSize("Hi", "2em"), "<size=2em>Hi</size>"},
      {R::ToSizeIncrement("Hi", 4), "<size=+4>Hi</size>"},
      {R::ToSizeIncrement("Hi", 0.25f), "<size=+0.25>Hi</size>"},
      {R::ToSizeIncrement("Hi", "4"), "<size=+4>Hi</size>"},
      {R::ToSizeDecrement("Hi", 4), "<size=-4>Hi</size>"},
      {R::ToSizeDecrement("Hi", 2.5f), "<size=-2.5>Hi</size>"},
      {R::ToSizeDecrement("Hi", "4"), "<size=-4>Hi</size>"},
      {R::ToSizePercent("Hi", 150), "<size=150%>Hi</size>"},
      {R::ToSizePercent("Hi", 150.0f), "<size=150%>Hi</size>"},
      {R::ToSizePercent("Hi", "150"), "<size=150%>Hi</size>"},
      {R::ToLineFeed("x"), "x\n"},
      {R::ToTab("x"), "x\t"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(OrvRichTextExtTest, NumbersAreShortestAndCultureInvariant) {
  EXPECT_EQ(R::ToSize("", 20.0f), "<size=20></size>");
  EXPECT_EQ(R::ToSize("", 0.1f), "<size=0.1></size>");  // not 0.100000001
  EXPECT_EQ(R::ToSize("", -0.75f), "<size=-0.75></size>");
  // 1234567 is below 2^24, so a float holds it exactly and the digits can be compared.
  EXPECT_EQ(R::ToSize("", 1234567.0f), "<size=1234567></size>");  // no digit grouping
  EXPECT_EQ(R::ToSizeDecrement("", -3), "<size=--3></size>");     // unchecked, as given
}

TEST(OrvRichTextExtTest, ColourChannelsAreClampedRoundedAndAlphaIsLeftOut) {
  // 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex. The alpha of 0.2 leaves no trace.
  EXPECT_EQ(R::ToColor("a", engine::Color(0, 0.5f, 1, 0.2f)), "<color=#0080FF>a</color>");
  // 2 is clamped to FF and -1 to 00, while 0.1 * 255 = 25.5 rounds to 26, which is 1A.
  EXPECT_EQ(R::ToColor("a", engine::Color(2, -1, 0.1f, 0)), "<color=#FF001A>a</color>");
  EXPECT_EQ(R::ToColor("a", engine::Color::Black()), "<color=#000000>a</color>");
}

TEST(OrvRichTextExtTest, NullTextOrValueIsWrittenAsEmpty) {
  EXPECT_EQ(R::ToBold(std::nullopt), "<b></b>");
  EXPECT_EQ(R::ToLineFeed(std::nullopt), "\n");
  EXPECT_EQ(R::ToColor("Hi", std::nullopt), "<color=>Hi</color>");
  // With text and value both absent, the fixed parts of the tag remain, including the percent
  // sign.
  EXPECT_EQ(R::ToSizePercent(std::nullopt, std::nullopt), "<size=%></size>");
}

TEST(OrvRichTextExtTest, LineFeedAppendsAndNothingWraps) {
  // The inner call runs first, so the line feed ends up inside the bold tags.
  const std::string wrapped = R::ToBold(R::ToLineFeed("x"));
  EXPECT_EQ(wrapped, "<b>x\n</b>");
}

}  // namespace
