#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "kit/ext/orv_string_ext.h"

namespace {

using Text = std::optional<std::string_view>;

// The three words for emptiness, side by side; every negation must be the opposite.
struct EmptinessCase {
  Text text;
  bool blank;              // IsBlank (only asked of real strings)
  bool whitespace;         // IsWhitespace
  bool emptyOrWhitespace;  // IsEmptyOrWhitespace (only asked of real strings)
  bool nullOrWhiteSpace;   // IsNullOrWhiteSpace
  bool nullOrEmpty;        // IsNullOrEmpty
  bool nullOrBlank;        // IsNullOrBlank
};

TEST(OrvStringExtTest, BlankWhitespaceAndWhiteSpaceAreThreeDifferentWords) {
  const EmptinessCase cases[] = {
      // text              blank  ws     e/ws   null/WS null/e null/blank
      {std::nullopt, false, false, false, true, true, true},
      {"", true, false, true, true, true, true},
      {" ", true, true, true, true, false, true},
      {"  ", true, false, false, true, false, true},
      {"   ", true, false, false, true, false, true},
      {"\t", false, false, false, true, false, false},
      {" \n\r ", false, false, false, true, false, false},
      {"\u00A0\u3000", false, false, false, true, false, false},  // no-break and ideographic space
      {"\u0085\u2028", false, false, false, true, false, false},  // next line, line separator
      {"\u200B", false, false, false, false, false, false},       // zero-width space is no white space
      {" a ", false, false, false, false, false, false},
      {"x", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const std::string label = c.text ? "\"" + std::string(*c.text) + "\"" : "null";
    SCOPED_TRACE(label);
    if (c.text) {
      EXPECT_EQ(OrvStringExt::IsBlank(*c.text), c.blank);
      EXPECT_EQ(OrvStringExt::IsNotBlank(*c.text), !c.blank);
      EXPECT_EQ(OrvStringExt::IsEmptyOrWhitespace(*c.text), c.emptyOrWhitespace);
      EXPECT_EQ(OrvStringExt::IsNotEmptyOrWhitespace(*c.text), !c.emptyOrWhitespace);
      EXPECT_EQ(OrvStringExt::IsEmpty(*c.text), c.text->empty());
      EXPECT_EQ(OrvStringExt::IsNotEmpty(*c.text), !c.text->empty());
    }
    EXPECT_EQ(OrvStringExt::IsWhitespace(c.text), c.whitespace);
    EXPECT_EQ(OrvStringExt::IsNotWhitespace(c.text), !c.whitespace);
    EXPECT_EQ(OrvStringExt::IsNullOrWhiteSpace(c.text), c.nullOrWhiteSpace);
    EXPECT_EQ(OrvStringExt::IsNotNullOrWhiteSpace(c.text), !c.nullOrWhiteSpace);
    EXPECT_EQ(OrvStringExt::IsNullOrEmpty(c.text), c.nullOrEmpty);
    EXPECT_EQ(OrvStringExt::IsNotNullOrEmpty(c.text), !c.nullOrEmpty);
    EXPECT_EQ(OrvStringExt::IsNullOrBlank(c.text), c.nullOrBlank);
    EXPECT_EQ(OrvStringExt::IsNotNullOrBlank(c.text), !c.nullOrBlank);
  }
}

TEST(OrvStringExtTest, NullAcceptingFormsTakeStringsOptionalStringsAndLiterals) {
  const std::string space = " ";
  const std::optional<std::string> none;
  const std::optional<std::string> word = "word";
  EXPECT_TRUE(OrvStringExt::IsWhitespace(space));
  EXPECT_TRUE(OrvStringExt::IsNullOrEmpty(none));
  EXPECT_TRUE(OrvStringExt::IsNotNullOrBlank(word));
  EXPECT_FALSE(OrvStringExt::IsNotWhitespace(" "));
}

TEST(OrvCharExtTest, OnlyTheSpaceIsWhitespace) {
  EXPECT_TRUE(OrvCharExt::IsWhitespace(' '));
  EXPECT_FALSE(OrvCharExt::IsNotWhitespace(' '));
  for (char c : {'\t', '\n', 'a', '\0'}) {
    EXPECT_FALSE(OrvCharExt::IsWhitespace(c)) << int(c);
    EXPECT_TRUE(OrvCharExt::IsNotWhitespace(c)) << int(c);
  }
}

TEST(OrvStringExtTest, AppendNewLineCountsANullSourceAsEmpty) {
  EXPECT_EQ(OrvStringExt::AppendNewLineEnd("x"), "x\n");
  EXPECT_EQ(OrvStringExt::AppendNewLineStart("x"), "\nx");
  EXPECT_EQ(OrvStringExt::AppendNewLineEnd(std::nullopt), "\n");
  EXPECT_EQ(OrvStringExt::AppendNewLineStart(std::nullopt), "\n");
}

TEST(OrvStringExtTest, FirstDigitAndLetterAreUnicodeCategoriesAtByteOffsets) {
  struct Case {
    std::string_view text;
    int digit;
    int letter;
  };
  const Case cases[] = {
      {"", -1, -1},
      {"abc", -1, 0},
      {"  42", 2, -1},
      {"-x9", 2, 1},
      {"\u00E9\u0663", 2, 0},    // é (2 bytes), then ARABIC-INDIC DIGIT THREE
      {"\u00B2\u216B", -1, -1},  // superscript two (No) and roman numeral twelve (Nl): neither
      {"\u0301\u00DF", -1, 2},   // a lone combining accent is no letter; ß is
      {"12 \u6F22", 0, 3},       // CJK ideograph (Lo)
      {"\u02B0", -1, 0},         // modifier letter (Lm)
      {"\xFF\xC3z7", 3, 2},      // broken bytes are skipped one by one
      {"\xEF\xBC\x99", 0, -1},   // FULLWIDTH DIGIT NINE
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(OrvStringExt::IndexOfFirstDigit(c.text), c.digit);
    EXPECT_EQ(OrvStringExt::IndexOfFirstLetter(c.text), c.letter);
  }
}

TEST(OrvStringExtTest, IndexOfNthCountsOccurrencesFromTheStartIndex) {
  struct Case {
    int startIndex;
    int n;
    int expected;
  };
  const Case cases[] = {
      {0, 1, 1}, {0, 2, 3},  {0, 3, -1}, {0, 0, -1}, {1, 1, 1},
      {2, 1, 3}, {2, 2, -1}, {4, 1, -1}, {5, 0, -1},  // startIndex at the end gives -1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("startIndex " + std::to_string(c.startIndex) + ", n " + std::to_string(c.n));
    EXPECT_EQ(OrvStringExt::IndexOfNth("a,b,c", ',', c.startIndex, c.n), c.expected);
  }
  EXPECT_EQ(OrvStringExt::IndexOfNth("a,b,c", ',', 2), 3);
  EXPECT_EQ(OrvStringExt::IndexOfNth("a,b,c", ',', 3), -1);
  // Offsets are bytes of the UTF-8 text.
  EXPECT_EQ(OrvStringExt::IndexOfNth("\u00E9,\u00E9,", ',', 2), 5);
}

// Which error a call raises: its kind, parameter and message.
struct Raised {
  std::string kind;
  std::string param;
  std::string message;
};

template <class Call>
Raised RaisedBy(Call call) {
  try {
    call();
  } catch (const OrvArgumentNullError& e) {
    return {"null", e.ParamName(), e.what()};
  } catch (const OrvArgumentOutOfRangeError& e) {
    return {"range", e.ParamName(), e.what()};
  }
  return {"none", "", ""};
}

TEST(OrvStringExtTest, IndexOfNthRejectsBadArgumentsInOrderWithTheirNamesAndMessages) {
  const std::string startMessage =
      "Index was out of range. Must be non-negative and less than the size of the collection";
  const std::string nMessage = "n must be positive and count must refer to a location within the string.";
  struct Case {
    Text source;
    int startIndex;
    int n;
    std::string kind;
    std::string param;
  };
  const Case cases[] = {
      {"a,b,c", 0, 6, "range", "n"},           // n beyond the five characters
      {"a,b,c", 6, 1, "range", "startIndex"},  // past the end
      {"a,b,c", -1, 1, "range", "startIndex"}, {"a,b,c", 0, -1, "range", "n"},
      {"a,b,c", 5, 1, "range", "n"},           // at the end only n = 0 is allowed
      {"a,b,c", 3, 3, "range", "n"},           // bounded by the characters left, not by occurrences
      {"a,b,c", 6, 9, "range", "startIndex"},  // both wrong: the first check reports
      {std::nullopt, 6, -1, "null", "value"},  // a null source is reported first, as "value"
      {std::nullopt, 0, 0, "null", "value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("startIndex " + std::to_string(c.startIndex) + ", n " + std::to_string(c.n));
    const Raised r = RaisedBy([&] { OrvStringExt::IndexOfNth(c.source, ',', c.startIndex, c.n); });
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.param, c.param);
    if (c.param == "n") {
      EXPECT_EQ(r.message, nMessage);
    } else if (c.param == "startIndex") {
      EXPECT_EQ(r.message, startMessage);
    }
  }
  // The errors are the standard library's kinds, for callers that catch those.
  EXPECT_THROW(OrvStringExt::IndexOfNth("a,b,c", ',', 6), std::out_of_range);
  EXPECT_THROW(OrvStringExt::IndexOfNth(std::nullopt, ',', 1), std::invalid_argument);
}

}  // namespace
