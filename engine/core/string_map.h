#pragma once
// A hash map keyed by strings that is searched by view: finding "b12" read from a file makes
// no string of it first.
//
//   engine::StringMap<int> ids;
//   ids.find(std::string_view("b12"));

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}  // namespace engine
