#pragma once
// Unicode facts the string helpers need, on UTF-8 text: decoding one code point, and the
// general categories "decimal digit" (Nd), "letter" (Lu, Ll, Lt, Lm, Lo) and white space.
// The digit and letter tables are generated (tools/gen_unicode_tables.py) rather than taken
// from the C library: glibc's iswdigit knows only 0-9 and its iswalpha also counts marks and
// letter-like numbers.

#include <cstddef>
#include <string_view>

namespace orv::unicode {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

// A byte that starts no valid sequence (or a sequence cut short, overlong or encoding a
// surrogate) decodes as U+FFFD and consumes that one byte.
inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point that starts at byte `pos` and moves `pos` past it. pos < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

bool IsDecimalDigit(char32_t c);
bool IsLetter(char32_t c);
// Unicode white space as the platform's string test knows it: the separators (Zs, Zl, Zp)
// and the controls U+0009 to U+000D and U+0085.
bool IsWhiteSpace(char32_t c);

}  // namespace orv::unicode
