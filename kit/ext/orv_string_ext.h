#pragma once
// String and character helpers with the library's own words for emptiness:
//
//   blank       empty, or only space characters (code 32):      IsBlank("   ") == true
//   whitespace  exactly one space, " ":                           IsWhitespace(" ") == true
//   WhiteSpace  null, empty or only Unicode white space:          IsNullOrWhiteSpace("\t") == true
//
// Text is UTF-8 in std::string / std::string_view, and every index is a byte offset into
// it (the position std::string::find would give); "character" in IndexOfNth and OrvCharExt
// means one byte (a `char`). IndexOfFirstDigit and IndexOfFirstLetter decode code points and
// return the byte offset of the first one in the Unicode categories Nd (decimal digit) or
// Lu/Ll/Lt/Lm/Lo (letter), from tables of our own (kit/ext/unicode_categories.h).
//
// Operations that accept a null string take std::optional<std::string_view> (std::nullopt
// is the null string; a std::string, a std::optional<std::string> and a literal convert);
// those that expect a string take std::string_view.
//
//   OrvStringExt::IsNullOrBlank(std::nullopt);            // true
//   OrvStringExt::IndexOfNth("a,b,c", ',', 2);            // 3
//   OrvStringExt::AppendNewLineEnd(std::nullopt);         // "\n"

#include <optional>
#include <string>
#include <string_view>

#include "kit/ext/orv_argument_errors.h"

class OrvStringExt {
 public:
  OrvStringExt() = delete;

  // The platform's line separator.
#ifdef _WIN32
  static constexpr std::string_view NewLine = "\r\n";
#else
  static constexpr std::string_view NewLine = "\n";
#endif

  static bool IsEmpty(std::string_view source);
  static bool IsNotEmpty(std::string_view source);
  static bool IsBlank(std::string_view source);
  static bool IsNotBlank(std::string_view source);
  static bool IsNullOrBlank(std::optional<std::string_view> source);
  static bool IsNotNullOrBlank(std::optional<std::string_view> source);
  static bool IsWhitespace(std::optional<std::string_view> source);
  static bool IsNotWhitespace(std::optional<std::string_view> source);
  static bool IsEmptyOrWhitespace(std::string_view source);
  static bool IsNotEmptyOrWhitespace(std::string_view source);
  static bool IsNullOrEmpty(std::optional<std::string_view> source);
  static bool IsNotNullOrEmpty(std::optional<std::string_view> source);
  static bool IsNullOrWhiteSpace(std::optional<std::string_view> source);
  static bool IsNotNullOrWhiteSpace(std::optional<std::string_view> source);

  // source + NewLine, and NewLine + source; a null source counts as empty.
  static std::string AppendNewLineEnd(std::optional<std::string_view> source);
  static std::string AppendNewLineStart(std::optional<std::string_view> source);

  // Byte offset of the first decimal digit / letter, or -1.
  static int IndexOfFirstDigit(std::string_view source);
  static int IndexOfFirstLetter(std::string_view source);

  // Byte offset of the n-th `value` at or after startIndex, or -1 (always -1 for n = 0).
  // Checks, in this order:
  //   null source                                  OrvArgumentNullError, parameter "value"
  //   startIndex < 0 or startIndex > length        OrvArgumentOutOfRangeError, "startIndex"
  //   n < 0 or startIndex > length - n             OrvArgumentOutOfRangeError, "n"
  // so n is bounded by the bytes left from startIndex, not by the occurrences.
  static int IndexOfNth(std::optional<std::string_view> source, char value, int n);
  static int IndexOfNth(std::optional<std::string_view> source, char value, int startIndex, int n);
};

class OrvCharExt {
 public:
  OrvCharExt() = delete;

  // Whether the character is a space (code 32).
  static bool IsWhitespace(char c) { return c == ' '; }
  static bool IsNotWhitespace(char c) { return c != ' '; }
};
