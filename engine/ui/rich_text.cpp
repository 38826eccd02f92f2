/*
 * Parses markup in one pass from left to right, keeping the open tags as a style and cutting the
 * text into runs that each carry a snapshot of it. A tag either changes the style or is rejected
 * untouched, in which case its characters go out as ordinary text. Text is merged into the
 * previous run when the style is equal, so rejected tags and empty tag pairs do not split a run.
 * The colour parser also works on its own and shares the quoting and case rules.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which bytes above 127 give where
  // char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  // Spaces inside the quotes stay.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

std::optional<float> Number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  float v = 0.0f;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be consumed, so "12x" fails, and so do "inf" and "nan", which from_chars
  // accepts. A leading plus or space fails too.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A length: N, Npx or Nem (em = baseSize).
std::optional<float> Length(std::string_view s, float baseSize) {
  if (s.ends_with("px")) return Number(s.substr(0, s.size() - 2));
  if (s.ends_with("em")) {
    auto n = Number(s.substr(0, s.size() - 2));
    if (n) return *n * baseSize;
    return std::nullopt;
  }
  return Number(s);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Flags are counters and values are stacks, so tags of one kind can nest, and tags of different
// kinds may close in any order without disturbing each other. The back of a stack is the innermost
// open tag.
struct Style {
  int bold = 0, italic = 0, underline = 0, sub = 0, sup = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::vector<float> positions;
};

enum class Kind { Bold, Italic, Underline, Sub, Sup, Color, Size, Pos };

std::optional<Kind> KindOf(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Kind>, 8> kNames{{{"b", Kind::Bold},
                                                                            {"i", Kind::Italic},
                                                                            {"u", Kind::Underline},
                                                                            {"sub", Kind::Sub},
                                                                            {"sup", Kind::Sup},
                                                                            {"color", Kind::Color},
                                                                            {"size", Kind::Size},
                                                                            {"pos", Kind::Pos}}};
  for (const auto& [n, k] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

// Tag requires a value for exactly these kinds and refuses one for the others.
bool TakesValue(Kind k) { return k == Kind::Color || k == Kind::Size || k == Kind::Pos; }

// Holds the state of a single parse. Run moves the result out and does not reset the style, so
// each text needs a new Parser.
class Parser {
 public:
  explicit Parser(float baseSize) : base_(baseSize) {}

  std::vector<TextRun> Run(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '<') {
        const size_t close = text.find('>', i + 1);
        if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // Searching from i + 1 steps over a rejected '<', so the loop moves on by at least one
      // character. For "2 < 3" it emits "2 " and then "< 3", which Emit joins into one run.
      const size_t next = text.find('<', i + 1);
      const size_t end = next == std::string_view::npos ? text.size() : next;
      Emit(text.substr(i, end - i));
      i = end;
    }
    return std::move(runs_);
  }

 private:
  float CurrentSize() const { return style_.sizes.empty() ? base_ : style_.sizes.back(); }

  // Applies a tag; false when it is not one (the text is then shown as it is).
  bool Tag(std::string_view body) {
    if (!body.empty() && body.front() == '/') {
      // The name is not trimmed, so a closing tag with a space before its '>' is shown as text.
      const auto kind = KindOf(Lower(body.substr(1)));
      if (!kind) return false;
      Close(*kind);
      return true;
    }
    const size_t eq = body.find('=');
    // Without an '=', eq is npos and substr takes the whole body as the name.
    const std::string name = Lower(body.substr(0, eq));
    const auto kind = KindOf(name);
    if (!kind) return false;
    const bool hasValue = eq != std::string_view::npos;
    if (hasValue != TakesValue(*kind)) return false;
    const std::string_view value = hasValue ? Unquote(body.substr(eq + 1)) : std::string_view();
    switch (*kind) {
      case Kind::Bold:
        ++style_.bold;
        return true;
      case Kind::Italic:
        ++style_.italic;
        return true;
      case Kind::Underline:
        ++style_.underline;
        return true;
      case Kind::Sub:
        ++style_.sub;
        return true;
      case Kind::Sup:
        ++style_.sup;
        return true;
      case Kind::Color: {
        Color c;
        // Each value is checked before it is pushed, so a rejected tag leaves the style as it was.
        if (!ParseRichTextColor(value, c)) return false;
        style_.colors.push_back(c);
        return true;
      }
      case Kind::Size: {
        const auto size = Size(value);
        if (!size) return false;
        // A relative size can fall below zero, such as -50 inside size 36; it is held at 0.
        style_.sizes.push_back(std::max(0.0f, *size));
        return true;
      }
      case Kind::Pos: {
        const auto pos = Length(value, base_);
        if (!pos) return false;
        style_.positions.push_back(*pos);
        return true;
      }
    }
    return false;
  }

  // Signed and percent sizes build on the innermost open size: inside size 40, "+10" gives 50 and
  // "50%" gives 20. A sign together with a percent is rejected, because Length does not read '%'.
  std::optional<float> Size(std::string_view v) const {
    const float current = CurrentSize();
    if (v.empty()) return std::nullopt;
    if (v.front() == '+' || v.front() == '-') {
      const auto n = Length(v.substr(1), base_);
      if (!n) return std::nullopt;
      return v.front() == '+' ? current + *n : current - *n;
    }
    if (v.back() == '%') {
      const auto n = Number(v.substr(0, v.size() - 1));
      if (!n) return std::nullopt;
      return current * *n / 100.0f;
    }
    return Length(v, base_);
  }

  void Close(Kind kind) {
    // Stops at zero, so a stray closing tag cannot cancel a tag opened later.
    auto dec = [](int& n) { n = std::max(0, n - 1); };
    switch (kind) {
      case Kind::Bold:
        dec(style_.bold);
        break;
      case Kind::Italic:
        dec(style_.italic);
        break;
      case Kind::Underline:
        dec(style_.underline);
        break;
      case Kind::Sub:
        dec(style_.sub);
        break;
      case Kind::Sup:
        dec(style_.sup);
        break;
      case Kind::Color:
        if (!style_.colors.empty()) style_.colors.pop_back();
        break;
      case Kind::Size:
        if (!style_.sizes.empty()) style_.sizes.pop_back();
        break;
      case Kind::Pos:
        if (!style_.positions.empty()) style_.positions.pop_back();
        break;
    }
  }

  void Emit(std::string_view text) {
    if (text.empty()) return;
    TextRun run;
    run.bold = style_.bold > 0;
    run.italic = style_.italic > 0;
    run.underline = style_.underline > 0;
    run.subscript = style_.sub > 0;
    run.superscript = style_.sup > 0;
    run.hasColor = !style_.colors.empty();
    // Without a colour tag, color keeps its default, so uncoloured runs compare equal. hasColor
    // still tells them apart from runs explicitly coloured white.
    if (run.hasColor) run.color = style_.colors.back();
    run.size = CurrentSize();
    run.offsetX = style_.positions.empty() ? 0.0f : style_.positions.back();
    if (!runs_.empty()) {
      TextRun& last = runs_.back();
      TextRun probe = run;
      // Borrowing the last run's text makes the equality test compare style alone, including any
      // style field added to TextRun later.
      probe.text = last.text;
      if (probe == last) {
        last.text.append(text);
        return;
      }
    }
    run.text = std::string(text);
    runs_.push_back(std::move(run));
  }

  // The size when no size tag is open, and the em unit throughout: with base 36, "2em" is 72 even
  // inside a size of 20.
  float base_;
  Style style_;
  std::vector<TextRun> runs_;
};

}  // namespace

// Writes out only on success, so a caller's colour survives a bad value. Hex digits and names are
// accepted in either case.
bool ParseRichTextColor(std::string_view value, Color& out) {
  value = Unquote(value);
  if (value.empty()) return false;
  if (value.front() == '#') {
    const std::string_view hex = value.substr(1);
    // Alpha starts at 255, so forms without an alpha digit are opaque.
    std::array<int, 4> channels{255, 255, 255, 255};
    if (hex.size() == 3 || hex.size() == 4) {
      for (size_t i = 0; i < hex.size(); ++i) {
        const int d = HexDigit(hex[i]);
        if (d < 0) return false;
        // Multiplying by 17 doubles the digit, as 8 * 17 = 136 = 0x88, so "#f80" equals "#ff8800".
        channels[i] = d * 17;
      }
    } else if (hex.size() == 6 || hex.size() == 8) {
      for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Pairs start at 0, 2, 4 and 6, and i / 2 maps them to channels 0 to 3.
        channels[i / 2] = hi * 16 + lo;
      }
    } else {
      return false;
    }
    out = Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
    return true;
  }
  static const std::array<std::pair<std::string_view, Color>, 13> kNamed{{
      {"black", Color(0, 0, 0)},
      {"blue", Color(0, 0, 1)},
      {"green", Color(0, 0.5f, 0)},
      {"orange", Color(1, 0.5f, 0)},
      {"purple", Color(0.5f, 0, 0.5f)},
      {"red", Color(1, 0, 0)},
      {"white", Color(1, 1, 1)},
      {"yellow", Color(1, 1, 0)},
      {"cyan", Color(0, 1, 1)},
      {"magenta", Color(1, 0, 1)},
      {"grey", Color(0.5f, 0.5f, 0.5f)},
      {"gray", Color(0.5f, 0.5f, 0.5f)},
      {"clear", Color(0, 0, 0, 0)},
  }};
  const std::string name = Lower(value);
  for (const auto& [n, c] : kNamed)
    if (n == name) {
      out = c;
      return true;
    }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize) { return Parser(baseSize).Run(text); }

// The default base size will do here, since it affects run sizes and offsets but not which
// characters are kept.
std::string PlainText(std::string_view text) {
  std::string out;
  for (const auto& run : ParseRichText(text)) out += run.text;
  return out;
}

}  // namespace engine
