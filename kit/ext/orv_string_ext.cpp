/*
 * Answers what a text consists of, adds line breaks and finds byte offsets. The negated tests are
 * the exact opposite of their partners, null included. The Unicode-aware functions walk the text
 * through DecodeUtf8, which moves the position on, while the others compare raw bytes. IndexOfNth
 * checks its arguments and throws before it starts searching.
 */
#include "kit/ext/orv_string_ext.h"

#include <algorithm>
#include <limits>

#include "kit/ext/unicode_categories.h"

namespace {

constexpr const char* kStartIndexMessage =
    "Index was out of range. Must be non-negative and less than the size of the collection";
constexpr const char* kCountMessage = "n must be positive and count must refer to a location within the string.";

template <class Predicate>
int IndexOfFirstCodePoint(std::string_view source, Predicate matches) {
  std::size_t pos = 0;
  while (pos < source.size()) {
    // Decoding moves pos past the code point, so its start is kept for the result: a digit after
    // one two-byte letter is found at 2. The loop ends only because each decode advances.
    const std::size_t start = pos;
    if (matches(orv::unicode::DecodeUtf8(source, pos))) return static_cast<int>(start);
  }
  return -1;
}

}  // namespace

bool OrvStringExt::IsEmpty(std::string_view source) { return source.empty(); }
bool OrvStringExt::IsNotEmpty(std::string_view source) { return !source.empty(); }

bool OrvStringExt::IsBlank(std::string_view source) {
  // all_of is true for an empty range, which makes empty text blank. A tab is not blank.
  return std::all_of(source.begin(), source.end(), [](char c) { return c == ' '; });
}
bool OrvStringExt::IsNotBlank(std::string_view source) { return !IsBlank(source); }

bool OrvStringExt::IsNullOrBlank(std::optional<std::string_view> source) { return !source || IsBlank(*source); }
bool OrvStringExt::IsNotNullOrBlank(std::optional<std::string_view> source) { return !IsNullOrBlank(source); }

// Null is not whitespace here, so IsNotWhitespace(std::nullopt) is true. Two spaces are not
// whitespace either.
bool OrvStringExt::IsWhitespace(std::optional<std::string_view> source) { return source && *source == " "; }
bool OrvStringExt::IsNotWhitespace(std::optional<std::string_view> source) { return !IsWhitespace(source); }

bool OrvStringExt::IsEmptyOrWhitespace(std::string_view source) { return source.empty() || source == " "; }
bool OrvStringExt::IsNotEmptyOrWhitespace(std::string_view source) { return !IsEmptyOrWhitespace(source); }

bool OrvStringExt::IsNullOrEmpty(std::optional<std::string_view> source) { return !source || source->empty(); }
bool OrvStringExt::IsNotNullOrEmpty(std::optional<std::string_view> source) { return !IsNullOrEmpty(source); }

// Stops at the first code point that is not white space; empty text never enters the loop and
// gives true.
bool OrvStringExt::IsNullOrWhiteSpace(std::optional<std::string_view> source) {
  if (!source) return true;
  std::size_t pos = 0;
  while (pos < source->size()) {
    if (!orv::unicode::IsWhiteSpace(orv::unicode::DecodeUtf8(*source, pos))) return false;
  }
  return true;
}
bool OrvStringExt::IsNotNullOrWhiteSpace(std::optional<std::string_view> source) { return !IsNullOrWhiteSpace(source); }

std::string OrvStringExt::AppendNewLineEnd(std::optional<std::string_view> source) {
  std::string out(source.value_or(std::string_view{}));
  out += NewLine;
  return out;
}

std::string OrvStringExt::AppendNewLineStart(std::optional<std::string_view> source) {
  std::string out(NewLine);
  out += source.value_or(std::string_view{});
  return out;
}

int OrvStringExt::IndexOfFirstDigit(std::string_view source) {
  return IndexOfFirstCodePoint(source, orv::unicode::IsDecimalDigit);
}

int OrvStringExt::IndexOfFirstLetter(std::string_view source) {
  return IndexOfFirstCodePoint(source, orv::unicode::IsLetter);
}

// Searches from the first byte. In the longer overload startIndex comes before n, and both are
// ints, so swapped arguments would still compile.
int OrvStringExt::IndexOfNth(std::optional<std::string_view> source, char value, int n) {
  return IndexOfNth(source, value, 0, n);
}

int OrvStringExt::IndexOfNth(std::optional<std::string_view> source, char value, int startIndex, int n) {
  if (!source) throw OrvArgumentNullError("value");
  // Offsets are ints; a longer text is capped, which only matters past 2 GiB.
  const long long length =
      static_cast<long long>(std::min<std::size_t>(source->size(), std::numeric_limits<int>::max()));
  if (startIndex < 0 || startIndex > length) throw OrvArgumentOutOfRangeError("startIndex", kStartIndexMessage);
  // With length 5 and startIndex 3, n may be at most 2: for n = 3 the test is 3 > 2 and throws.
  if (n < 0 || startIndex > length - n) throw OrvArgumentOutOfRangeError("n", kCountMessage);
  // Starting at the very end is legal, but the check above lets only n = 0 get this far.
  if (startIndex == length) return -1;
  int count = 0;
  for (long long i = startIndex; i < length; ++i) {
    // The count rises only on a match and is at least 1 when compared, so n = 0 finds nothing. In
    // "a,b,c" with n = 2, the comma at 1 makes it 1 and the comma at 3 makes it 2, so 3 is
    // returned.
    if ((*source)[static_cast<std::size_t>(i)] == value && ++count == n) return static_cast<int>(i);
  }
  return -1;
}
