#pragma once
// How a setting of a given C++ type is read from a file and copied between instances.
//
// SettingCodec<T> has:
//   static void Read(const Json& value, T& out, ReadContext& ctx);  // problems go to ctx
//   static void Copy(const T& from, T& to, const ObjectRemap& remap); // references into a copied
//                                                                     // tree move to the copy
// This header covers plain values, named enums, vectors, rotations, colours, lists, optional
// values and records. References, templates, data assets and events bring their own codecs
// next to their types. A game type can specialise SettingCodec for itself.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/layer_mask.h"
#include "engine/data/enum.h"
#include "engine/data/read_context.h"
#include "engine/data/record.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

template <class T>
struct SettingCodec {
  static_assert(sizeof(T) == 0,
                "this type cannot be a setting: give it a SettingCodec, a Reflect function, or EnumMembers");
};

// Copying by assignment, for values that hold no references.
template <class T>
struct PlainCopy {
  static void Copy(const T& from, T& to, const ObjectRemap&) { to = from; }
};

template <>
struct SettingCodec<bool> : PlainCopy<bool> {
  static void Read(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Expected("true or false", j);
    out = j.get<bool>();
  }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct SettingCodec<T> : PlainCopy<T> {
  static void Read(const Json& j, T& out, ReadContext& ctx) {
    if (j.is_number_unsigned()) {
      const auto v = j.get<uint64_t>();
      if (!std::in_range<T>(v)) return ctx.Error(RangeMessage(j));
      out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      if (!std::in_range<T>(v)) return ctx.Error(RangeMessage(j));
      out = static_cast<T>(v);
    } else if (j.is_number_float()) {
      const double d = j.get<double>();
      if (std::floor(d) != d) return ctx.Error("expected a whole number, got " + j.dump());
      // 2^digits is one past the largest value and exact as a double, where max() may round up.
      if (d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
          d >= std::ldexp(1.0, std::numeric_limits<T>::digits))
        return ctx.Error(RangeMessage(j));
      out = static_cast<T>(d);
    } else {
      ctx.Expected("a whole number", j);
    }
  }
  static std::string RangeMessage(const Json& j) {
    return "expected a whole number from " + std::to_string(std::numeric_limits<T>::lowest()) + " to " +
           std::to_string(std::numeric_limits<T>::max()) + ", got " + j.dump();
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct SettingCodec<T> : PlainCopy<T> {
  static void Read(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Expected("a number", j);
    const double d = j.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      return ctx.Error("expected a number, got " + j.dump() + ", which is too large");
    out = static_cast<T>(d);
  }
};

template <>
struct SettingCodec<std::string> : PlainCopy<std::string> {
  static void Read(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Expected("a string", j);
    out = j.get<std::string>();
  }
};

// Named enums: by member name, or by number ("2" or 2).
template <NamedEnum E>
struct SettingCodec<E> : PlainCopy<E> {
  static void Read(const Json& j, E& out, ReadContext& ctx) {
    std::optional<E> v;
    if (j.is_string()) {
      v = EnumFromString<E>(j.get_ref<const std::string&>());
    } else if (j.is_number_integer()) {
      v = EnumFromString<E>(j.dump());
    } else {
      return ctx.Expected("one of " + Names(), j);
    }
    if (!v) {
      std::vector<std::string> names;
      for (const auto& m : EnumMembers<E>::members) names.emplace_back(m.second);
      const std::string got = j.is_string() ? j.get<std::string>() : j.dump();
      std::string msg = "expected one of " + Names() + ", got '" + got + "'";
      const std::string close = ClosestName(got, names);
      if (!close.empty()) msg += " (did you mean '" + close + "'?)";
      return ctx.Error(std::move(msg));
    }
    out = *v;
  }
  static std::string Names() {
    std::vector<std::string> names;
    for (const auto& m : EnumMembers<E>::members) names.emplace_back(m.second);
    return JoinNames(names);
  }
};

namespace detail {
// Reads a list of exactly `n` numbers into `out`; false (after reporting) otherwise.
bool ReadNumbers(const Json& j, float* out, size_t n, std::string_view what, ReadContext& ctx);
// Reads "#rrggbb" or "#rrggbbaa".
bool ReadHexColor(const std::string& text, Color& out);
}  // namespace detail

template <glm::length_t N, glm::qualifier Q>
struct SettingCodec<glm::vec<N, float, Q>> : PlainCopy<glm::vec<N, float, Q>> {
  static void Read(const Json& j, glm::vec<N, float, Q>& out, ReadContext& ctx) {
    static constexpr const char* kWhat[] = {"", "a list of 1 number [x]", "a list of 2 numbers [x, y]",
                                            "a list of 3 numbers [x, y, z]", "a list of 4 numbers [x, y, z, w]"};
    float v[N];
    if (detail::ReadNumbers(j, v, N, kWhat[N], ctx))
      for (glm::length_t i = 0; i < N; ++i) out[i] = v[i];
  }
};

// Rotations: Euler angles in degrees [x, y, z] (see engine::Euler).
template <glm::qualifier Q>
struct SettingCodec<glm::qua<float, Q>> : PlainCopy<glm::qua<float, Q>> {
  static void Read(const Json& j, glm::qua<float, Q>& out, ReadContext& ctx) {
    float v[3];
    if (detail::ReadNumbers(j, v, 3, "Euler angles in degrees [x, y, z]", ctx)) out = Euler(v[0], v[1], v[2]);
  }
};

namespace detail {
// Reads a layer number, a whole number from 0 to 31; false (after reporting) otherwise.
inline bool ReadLayer(const Json& j, int& out, ReadContext& ctx) {
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v >= 0 && v < kLayerCount) {
      out = static_cast<int>(v);
      return true;
    }
  }
  if (j.is_number()) {
    ctx.Error("expected a layer number from 0 to 31, got " + j.dump());
  } else {
    ctx.Expected("a layer number from 0 to 31", j);
  }
  return false;
}
}  // namespace detail

// Layer masks: the list of their layer numbers, [0, 8]; [] is the empty mask.
template <>
struct SettingCodec<LayerMask> : PlainCopy<LayerMask> {
  static void Read(const Json& j, LayerMask& out, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Expected("a list of layer numbers from 0 to 31, like [0, 8]", j);
    LayerMask mask;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      auto at = ctx.Enter(i);
      int layer = 0;
      if (detail::ReadLayer(j[i], layer, ctx)) {
        mask.Add(layer);
      } else {
        ok = false;
      }
    }
    if (ok) out = mask;
  }
};

// Colours: [r, g, b] or [r, g, b, a] with channels from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct SettingCodec<Color> : PlainCopy<Color> {
  static constexpr const char* kWhat = "a colour [r, g, b, a] (0 to 1) or \"#rrggbb\" / \"#rrggbbaa\"";
  static void Read(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
      if (!detail::ReadHexColor(j.get<std::string>(), out)) ctx.Expected(kWhat, j);
      return;
    }
    float v[4] = {1, 1, 1, 1};
    const size_t n = j.is_array() && j.size() == 3 ? 3 : 4;
    if (detail::ReadNumbers(j, v, n, kWhat, ctx)) out = Color(v[0], v[1], v[2], v[3]);
  }
};

template <class T>
struct SettingCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Expected("a list [...]", j);
    const Json::array_t& items = j.get_ref<const Json::array_t&>();
    // Straight into the list, reusing its room.
    out.clear();
    out.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      auto at = ctx.Enter(i);
      T item{};
      SettingCodec<T>::Read(items[i], item, ctx);
      out.push_back(std::move(item));
    }
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const ObjectRemap& remap) {
    std::vector<T> items(from.size());
    for (size_t i = 0; i < from.size(); ++i) SettingCodec<T>::Copy(from[i], items[i], remap);
    to = std::move(items);
  }
};

// Optional values: null for none.
template <class T>
struct SettingCodec<std::optional<T>> {
  static void Read(const Json& j, std::optional<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    T value = out.value_or(T{});
    SettingCodec<T>::Read(j, value, ctx);
    out = std::move(value);
  }
  static void Copy(const std::optional<T>& from, std::optional<T>& to, const ObjectRemap& remap) {
    if (!from) {
      to.reset();
      return;
    }
    T value{};
    SettingCodec<T>::Copy(*from, value, remap);
    to = std::move(value);
  }
};

namespace detail {
// Reads one member of a RecordBuilder record, turning the JSON reader's errors into problems.
void ReadRecordMember(const std::function<void()>& read, ReadContext& ctx);
}  // namespace detail

template <class T>
class TypeBuilder;
template <class T>
concept ReflectedType = requires(TypeBuilder<T>& b) {
  T::Reflect(b);
};

// Records described with RecordBuilder (stored records such as saved progress).
template <Record T>
requires(!ReflectedType<T>) struct SettingCodec<T> : PlainCopy<T> {
  static void Read(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("an object {\"setting\": value, ...}", j);
    const auto& fields = RecordFieldsOf<T>().Fields();
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto at = ctx.Enter(it.key());
      const auto* field = FindField(fields, it.key());
      if (!field) {
        std::vector<std::string> names;
        for (const auto& f : fields) names.push_back(f.name);
        ctx.Error(UnknownName("setting", it.key(), names));
        continue;
      }
      const Json& value = it.value();
      detail::ReadRecordMember([&] { field->read(value, out); }, ctx);
    }
  }
  template <class Fields>
  static const typename Fields::value_type* FindField(const Fields& fields, const std::string& name) {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
};

}  // namespace engine
