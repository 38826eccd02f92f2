#pragma once
// Plain records described once by their members, stored as JSON text in declaration order:
//
//   struct OhcLevelInfoEntity {
//     int CurrentLevelIndex = 0;
//     int FakeLevelIndex = 0;
//     static void Reflect(engine::RecordBuilder<OhcLevelInfoEntity>& r) {
//       r.Field("CurrentLevelIndex", &OhcLevelInfoEntity::CurrentLevelIndex)
//        .Field("FakeLevelIndex", &OhcLevelInfoEntity::FakeLevelIndex);
//     }
//   };
//   ToRecordJson(info) == R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

template <class T>
class RecordBuilder;

template <class T>
concept Record = requires(RecordBuilder<T>& b) {
  T::Reflect(b);
};

// Reading: members missing from the text keep their constructed values, members the type
// does not have are ignored. A member's value must be of its exact kind and fit it: an
// integer member takes only a JSON integer within its range (not 2.5, 1e300 or true), a
// floating member any JSON number within its range, a bool member only true or false, a
// text member only text. Anything else raises the JSON reader's error
// (nlohmann::json::type_error, or out_of_range for a number that does not fit).
template <class T>
class RecordBuilder {
 public:
  template <class M>
  RecordBuilder& Field(std::string name, M T::*member) {
    fields_.push_back({std::move(name),
                       [member](const T& obj, Json& out, const std::string& n) { out[n] = ToJsonValue(obj.*member); },
                       [member](const Json& in, T& obj) { FromJsonValue(in, obj.*member); }});
    return *this;
  }

  struct FieldInfo {
    std::string name;
    std::function<void(const T&, Json&, const std::string&)> write;
    std::function<void(const Json&, T&)> read;
  };
  const std::vector<FieldInfo>& Fields() const { return fields_; }

  template <class M>
  static Json ToJsonValue(const M& v) {
    if constexpr (Record<M>) {
      return ToRecordJsonValue(v);
    } else if constexpr (requires {
                           v.has_value();
                           *v;
                         }) {
      return v.has_value() ? ToJsonValue(*v) : Json(nullptr);
    } else if constexpr (requires {
                           v.begin();
                           v.end();
                           typename M::value_type;
                         } &&
                         !std::is_same_v<M, std::string>) {
      Json arr = Json::array();
      for (const auto& e : v) arr.push_back(ToJsonValue(e));
      return arr;
    } else {
      return Json(v);
    }
  }
  template <class M>
  static void FromJsonValue(const Json& in, M& v) {
    if constexpr (Record<M>) {
      FromRecordJsonValue(in, v);
    } else if constexpr (requires {
                           v.has_value();
                           v.reset();
                           typename M::value_type;
                         }) {
      if (in.is_null()) {
        v.reset();
      } else {
        typename M::value_type inner{};
        FromJsonValue(in, inner);
        v = std::move(inner);
      }
    } else if constexpr (requires { v.push_back(std::declval<typename M::value_type>()); } &&
                         !std::is_same_v<M, std::string>) {
      if (!in.is_array()) throw nlohmann::json::type_error::create(302, "type must be array", &in);
      v.clear();
      for (const auto& e : in) {
        typename M::value_type item{};
        FromJsonValue(e, item);
        v.push_back(std::move(item));
      }
    } else if constexpr (std::is_same_v<M, bool>) {
      if (!in.is_boolean()) throw WrongType("boolean", in);
      v = in.template get<bool>();
    } else if constexpr (std::is_integral_v<M>) {
      if (!in.is_number()) throw WrongType("number", in);
      if (!in.is_number_integer()) {
        throw nlohmann::json::type_error::create(302, "number " + in.dump() + " is not a whole number", &in);
      }
      bool fits;
      if (in.is_number_unsigned()) {
        fits = in.template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<M>::max());
      } else {
        const int64_t i = in.template get<int64_t>();
        fits = std::is_signed_v<M>
                   ? i >= static_cast<int64_t>(std::numeric_limits<M>::min()) &&
                         i <= static_cast<int64_t>(std::numeric_limits<M>::max())
                   : i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(std::numeric_limits<M>::max());
      }
      if (!fits) {
        throw nlohmann::json::out_of_range::create(406, "number " + in.dump() + " does not fit the member", &in);
      }
      v = in.template get<M>();
    } else if constexpr (std::is_floating_point_v<M>) {
      if (!in.is_number()) throw WrongType("number", in);
      const double d = in.template get<double>();
      if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<M>::max())) {
        throw nlohmann::json::out_of_range::create(406, "number " + in.dump() + " does not fit the member", &in);
      }
      v = static_cast<M>(d);
    } else if constexpr (std::is_same_v<M, std::string>) {
      if (!in.is_string()) throw WrongType("string", in);
      v = in.template get<std::string>();
    } else {
      in.get_to(v);
    }
  }

  template <Record R>
  static Json ToRecordJsonValue(const R& obj);
  template <Record R>
  static void FromRecordJsonValue(const Json& in, R& obj);

 private:
  // The JSON reader's own error for a value of the wrong type.
  static nlohmann::json::type_error WrongType(const char* wanted, const Json& in) {
    return nlohmann::json::type_error::create(302, std::string("type must be ") + wanted + ", but is " + in.type_name(),
                                              &in);
  }

  std::vector<FieldInfo> fields_;
};

template <Record T>
const RecordBuilder<T>& RecordFieldsOf() {
  static const RecordBuilder<T> builder = [] {
    RecordBuilder<T> b;
    T::Reflect(b);
    return b;
  }();
  return builder;
}

template <class T>
template <Record R>
Json RecordBuilder<T>::ToRecordJsonValue(const R& obj) {
  Json out = Json::object();
  for (const auto& f : RecordFieldsOf<R>().Fields()) f.write(obj, out, f.name);
  return out;
}

template <class T>
template <Record R>
void RecordBuilder<T>::FromRecordJsonValue(const Json& in, R& obj) {
  if (!in.is_object()) throw nlohmann::json::type_error::create(302, "type must be object", &in);
  for (const auto& f : RecordFieldsOf<R>().Fields()) {
    auto it = in.find(f.name);
    if (it != in.end()) f.read(*it, obj);
  }
}

template <Record T>
Json ToRecordJsonValue(const T& obj) {
  return RecordBuilder<T>::ToRecordJsonValue(obj);
}

// Compact JSON text of the record's members in declaration order.
template <Record T>
std::string ToRecordJson(const T& obj) {
  return ToRecordJsonValue(obj).dump();
}

// Rebuilds a record from JSON text; throws nlohmann::json::exception for text that is not
// valid JSON for the type.
template <Record T>
T FromRecordJson(std::string_view text) {
  T obj{};
  RecordBuilder<T>::FromRecordJsonValue(Json::parse(text), obj);
  return obj;
}

}  // namespace engine
