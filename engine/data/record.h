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

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

template <class T>
class RecordBuilder;

template <class T>
concept Record = requires(RecordBuilder<T>& b) { T::Reflect(b); };

// Reading: members missing from the text keep their constructed values, members the type
// does not have are ignored, and a member of the wrong JSON type raises the JSON reader's
// error (nlohmann::json::type_error).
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
    } else if constexpr (requires { v.has_value(); *v; }) {
      return v.has_value() ? ToJsonValue(*v) : Json(nullptr);
    } else if constexpr (requires { v.begin(); v.end(); typename M::value_type; } && !std::is_same_v<M, std::string>) {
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
    } else if constexpr (requires { v.has_value(); v.reset(); typename M::value_type; }) {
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
    } else {
      in.get_to(v);
    }
  }

  template <Record R>
  static Json ToRecordJsonValue(const R& obj);
  template <Record R>
  static void FromRecordJsonValue(const Json& in, R& obj);

 private:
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
