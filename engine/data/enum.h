#pragma once
// Member names of C++ enumerations. A type opts in by specialising EnumMembers with its
// members in declaration order, by hand:
//
//   template <>
//   struct engine::EnumMembers<OhcPrefKeys> {
//     static constexpr std::array<std::pair<OhcPrefKeys, std::string_view>, 2> members{{
//         {OhcPrefKeys::LevelInfo, "LevelInfo"}, {OhcPrefKeys::UserInfo, "UserInfo"}}};
//   };
//
// or with the macro, at global namespace scope (or inside namespace engine):
//
//   ENGINE_ENUM_MEMBERS(OhcPrefKeys, LevelInfo, UserInfo)
//
// Then EnumToString(OhcPrefKeys::LevelInfo) == "LevelInfo" and
// EnumFromString<OhcPrefKeys>("UserInfo") == OhcPrefKeys::UserInfo.

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// Specialise with `static constexpr ... members` (a range of std::pair<E, std::string_view>).
template <class E>
struct EnumMembers;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  { EnumMembers<E>::members.begin()->first } -> std::convertible_to<E>;
  { EnumMembers<E>::members.begin()->second } -> std::convertible_to<std::string_view>;
};

// The member name of `value`; a value without a member gives its decimal number. Where
// several members share a value, the first one declared names it.
template <NamedEnum E>
std::string EnumToString(E value) {
  for (const auto& [member, name] : EnumMembers<E>::members) {
    if (member == value) return std::string(name);
  }
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member named exactly `text`, or the value whose decimal number `text` is (an optional
// '-' then digits, within the underlying type); anything else gives nullopt.
template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view text) {
  for (const auto& [member, name] : EnumMembers<E>::members) {
    if (name == text) return member;
  }
  using U = std::underlying_type_t<E>;
  // from_chars takes no '+' and no spaces, which is what "decimal text" means here.
  U number{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return static_cast<E>(number);
}

namespace detail {

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Pairs each value with its name taken from the macro's stringified member list "A, B, C".
template <class E, std::size_t N>
constexpr std::array<std::pair<E, std::string_view>, N> ZipEnumMembers(const std::array<E, N>& values,
                                                                       std::string_view names) {
  std::array<std::pair<E, std::string_view>, N> out{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < N; ++i) {
    std::size_t end = names.find(',', start);
    if (end == std::string_view::npos) end = names.size();
    std::size_t b = start;
    std::size_t e = end;
    while (b < e && IsSpace(names[b])) ++b;
    while (e > b && IsSpace(names[e - 1])) --e;
    out[i] = {values[i], names.substr(b, e - b)};
    start = end + 1;
  }
  return out;
}

template <class E, std::size_t N>
constexpr bool EnumNamesUnique(const std::array<std::pair<E, std::string_view>, N>& members) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (members[i].second == members[j].second) return false;
    }
  }
  return true;
}

}  // namespace detail
}  // namespace engine

// Names the listed members of enumeration `E` (member names only, no initialisers).
#define ENGINE_ENUM_MEMBERS(E, ...)                                                                          \
  template <>                                                                                                \
  struct engine::EnumMembers<E> {                                                                            \
    using enum E;                                                                                            \
    static constexpr auto members = ::engine::detail::ZipEnumMembers(std::array{__VA_ARGS__}, #__VA_ARGS__); \
    static_assert(::engine::detail::EnumNamesUnique(members), "duplicate member name");                      \
  };
