/*
 * Decodes JSON values for settings and words the problems met on the way. Decoders step into a key
 * or index before they report, so Error can spell the JSON path from the recorded steps and append
 * to the shared problem list. Failure goes back to the caller as false or null rather than as an
 * exception, which lets one pass gather several problems. References are first resolved by id
 * through the scope; a component is then picked from the real object.
 */
#include "engine/data/read_context.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/data/references.h"
#include "engine/data/type_builder.h"
#include "engine/data/type_registry.h"

namespace engine {

// Keys looked up by view: the document compares lengths first, with no strlen per key.
using namespace std::string_view_literals;

namespace {

// A slash separates steps in a JSON path, so one inside a key must be escaped, and so must the
// tilde that marks escapes: "a/b~c" becomes "a~1b~0c". Keys with neither are appended whole.
void AppendEscaped(std::string& path, std::string_view key) {
  if (std::none_of(key.begin(), key.end(), [](char c) { return c == '~' || c == '/'; })) {
    path += key;
    return;
  }
  for (char c : key) {
    if (c == '~') {
      path += "~0";
    } else if (c == '/') {
      path += "~1";
    } else {
      path += c;
    }
  }
}

// Counts the single-letter insertions, deletions and replacements that turn one name into the
// other, ignoring case: "sped" and "Speed" are 1 apart. One row of the table is kept and
// overwritten for each letter of `a`.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saves the previous row's value before it is overwritten; the next column needs it as its
      // diagonal, the cost before both letters.
      const size_t above = row[j];
      const bool same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

// With base "/objects/3" and the steps "a/b" and 2, the result is "/objects/3/a~1b/2". The base is
// taken as already escaped.
std::string ReadContext::Spell(const Step* steps, size_t count) const {
  std::string path;
  path.reserve(base_.size() + 16 * count);
  path = base_;
  for (size_t i = 0; i < count; ++i) {
    path += '/';
    // Tests the pointer, not the length: an index step has a null view, while an empty key still
    // points at something and adds just the slash.
    if (steps[i].key.data()) {
      AppendEscaped(path, steps[i].key);
    } else {
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, steps[i].index).ptr;
      path.append(digits, end);
    }
  }
  return path;
}

// Default for scopes that do not override it: a picture is reported as a problem at the current
// path.
std::shared_ptr<Sprite> ReferenceScope::UseSprite(const std::string&, ReadContext& ctx) {
  ctx.Error("pictures cannot be used here");
  return nullptr;
}

// The path is spelled out now, because the recorded steps hold only views and are dropped as their
// scopes end.
void ReadContext::Error(std::string message) { problems_->push_back({file_, Path(), std::move(message)}); }

void ReadContext::Expected(std::string_view what, const Json& got) {
  Error("expected " + std::string(what) + ", got " + JsonKind(got));
}

std::string JsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::array:
      return value.empty() ? "an empty list" : "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

// Strings are named before demangling, whose result for them would be a long template name. If
// demangling fails, the raw type name is used.
std::string TypeLabel(const std::type_info& type) {
  if (type == typeid(std::string)) return "string";
  if (type == typeid(bool)) return "true/false";
  int status = 0;
  // The demangled buffer is allocated with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string text = status == 0 && name ? std::string(name.get()) : std::string(type.name());
  if (text.rfind("engine::", 0) == 0) text = text.substr(8);
  // Compares only the start, as the full name goes on with a further template argument.
  if (text.rfind("glm::vec<3, float", 0) == 0) return "Vec3";
  if (text.rfind("glm::vec<2, float", 0) == 0) return "Vec2";
  return text;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates) {
  std::string best;
  // Starts one past the largest distance accepted: 2 edits for names of up to 8 letters, then a
  // third of the length, so 4 for 12 letters. On a tie the earlier candidate stays.
  size_t bestDistance = std::max<size_t>(2, name.size() / 3) + 1;
  for (const auto& c : candidates) {
    const size_t d = EditDistance(name, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

std::string UnknownName(std::string_view what, std::string_view name, const std::vector<std::string>& candidates) {
  std::string msg = "unknown " + std::string(what) + " '" + std::string(name) + "'";
  const std::string close = ClosestName(name, candidates);
  if (!close.empty()) msg += " (did you mean '" + close + "'?)";
  if (candidates.empty()) {
    msg += "; there are none";
  } else if (candidates.size() <= 12) {
    msg += "; expected one of: " + JoinNames(candidates);
  }
  return msg;
}

// A null `componentName` asks for a plain object reference, and "component" then counts as an
// unknown key. Otherwise the name read is stored there even if a later check fails, and it is left
// untouched when the key is absent.
const ObjectTarget* ReadObjectReference(const Json& value, ReadContext& ctx, std::string* componentName) {
  const char* what = componentName ? "a component reference {\"ref\": \"<id>\", \"component\": \"<Type>\"} or null"
                                   : "an object reference {\"ref\": \"<id>\"} or null";
  if (!value.is_object()) {
    ctx.Expected(what, value);
    return nullptr;
  }
  bool ok = true;
  for (const auto& [key, member] : Members(value)) {
    if (key == "ref"sv || (componentName && key == "component"sv)) continue;
    // The scope must be held in a named variable: a temporary would leave the key again before the
    // error spells its path.
    auto at = ctx.Enter(key);
    ctx.Error(UnknownName(
        "key", key, componentName ? std::vector<std::string>{"ref", "component"} : std::vector<std::string>{"ref"}));
    ok = false;
  }
  auto ref = value.find("ref"sv);
  if (ref == value.end()) {
    ctx.Expected(what, value);
    return nullptr;
  }
  if (!ref->is_string()) {
    auto at = ctx.Enter("ref");
    ctx.Expected("the id of an object in this file", *ref);
    return nullptr;
  }
  if (componentName) {
    if (auto comp = value.find("component"sv); comp != value.end()) {
      auto at = ctx.Enter("component");
      if (!comp->is_string()) {
        ctx.Expected("a component type name", *comp);
        ok = false;
      } else {
        *componentName = comp->get_ref<const std::string&>();
        // A file is built only once checked, so only the check looks the name up.
        if (!ctx.Building()) {
          const TypeInfo* info = ctx.Registry().Find(*componentName);
          // A registered name of another kind is refused like an unknown one.
          if (!info || info->Kind() != TypeKind::Component) {
            ctx.Error(UnknownName("component type", *componentName, ctx.Registry().Names(TypeKind::Component)));
            ok = false;
          }
        }
      }
    }
  }
  const std::string& id = ref->get_ref<const std::string&>();
  // From here on problems are placed at "ref", including a component that the target lacks.
  auto at = ctx.Enter("ref");
  if (!ctx.Scope() || !ctx.Scope()->AllowsObjectReferences()) {
    ctx.Error("a data asset cannot refer to scene objects");
    return nullptr;
  }
  const ObjectTarget* target = ctx.Scope()->FindObject(id);
  if (!target) {
    ctx.Error("no object with id '" + id + "' in this file");
    return nullptr;
  }
  // Tested only after the id lookup, so that a bad key and a bad id are both reported in one pass.
  if (!ok) return nullptr;
  // The type names are present only while checking; without them the component is not verified
  // here.
  if (componentName && !componentName->empty() && target->componentTypes) {
    const auto& types = *target->componentTypes;
    if (std::find(types.begin(), types.end(), *componentName) == types.end()) {
      ctx.Error("object '" + id + "' has no " + *componentName + " component");
      return nullptr;
    }
  }
  return target;
}

// ---- helpers of the setting codecs ---------------------------------------------------------

namespace detail {

// Needs room for `n` floats in `out`. On failure the items before the bad one have already been
// written, so the caller must not use the result.
bool ReadNumbers(const Json& j, float* out, size_t n, std::string_view what, ReadContext& ctx) {
  if (!j.is_array()) {
    ctx.Expected(what, j);
    return false;
  }
  const Json::array_t& items = j.get_ref<const Json::array_t&>();
  if (items.size() != n) {
    ctx.Error("expected " + std::string(what) + ", got a list of " + std::to_string(items.size()));
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    const Json& item = items[i];
    double d = 0.0;
    if (const auto* f = item.get_ptr<const Json::number_float_t*>()) {
      d = *f;
    } else if (const auto* k = item.get_ptr<const Json::number_integer_t*>()) {
      d = static_cast<double>(*k);
    } else if (const auto* u = item.get_ptr<const Json::number_unsigned_t*>()) {
      d = static_cast<double>(*u);
    } else {
      auto at = ctx.Enter(i);
      ctx.Expected("a number", item);
      return false;
    }
    // Converting a double beyond the float range is undefined, so 1e39 is refused here, before the
    // cast.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      auto at = ctx.Enter(i);
      ctx.Error("expected a number, got " + item.dump() + ", which is too large");
      return false;
    }
    out[i] = static_cast<float>(d);
  }
  return true;
}

// Takes "#RRGGBB" or "#RRGGBBAA" in either case, and changes `out` only on success. "#FF8000"
// gives 1, 128/255 (about 0.5), 0, and alpha stays at its preset 1.
bool ReadHexColor(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // `i` sits one place before each digit pair, so `i / 2` is the channel: 0, 2 and 4 for 7
  // characters, and also 6 for 9.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int value = 0;
    for (size_t k = 1; k <= 2; ++k) {
      const char c = text[i + k];
      int digit = 0;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return false;
      }
      value = value * 16 + digit;
    }
    channels[i / 2] = static_cast<float>(value) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// Turns the JSON library's exception into a problem at the current path, so one bad member does
// not end the reading. Other exceptions pass through.
void ReadRecordMember(const std::function<void()>& read, ReadContext& ctx) {
  try {
    read();
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    // Cuts the library's bracketed prefix, which ends in "] ".
    if (auto end = what.find("] "); end != std::string::npos) what = what.substr(end + 2);
    // "type must be number, but is string" in the words of the other messages.
    static const std::pair<const char*, const char*> kWords[] = {{"number", "a number"},       {"string", "a string"},
                                                                 {"boolean", "true or false"}, {"array", "a list"},
                                                                 {"object", "an object"},      {"null", "null"}};
    auto word = [](const std::string& name) -> std::string {
      for (const auto& [json, text] : kWords)
        if (name == json) return text;
      return name;
    };
    const std::string must = "type must be ";
    const std::string but = ", but is ";
    // "type must be number, but is string" becomes "expected a number, got a string". A message
    // without the second half keeps its wording.
    if (what.rfind(must, 0) == 0) {
      if (auto at = what.find(but); at != std::string::npos)
        what = "expected " + word(what.substr(must.size(), at - must.size())) + ", got " +
               word(what.substr(at + but.size()));
    }
    ctx.Error(what);
  }
}

std::string ClassLabel(const ReadContext& ctx, const std::type_info& type) {
  // Files know classes by their registered names; abstract ones have none.
  if (const TypeInfo* info = ctx.Registry().Find(type); info && !info->IsAbstract()) return info->Name();
  return TypeLabel(type);
}

// An extra key makes the result false, yet `path` is still filled if the wanted key holds text; a
// missing or non-text value leaves it unchanged.
bool ReadPathObject(const Json& j, const char* key, std::string_view what, std::string& path, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Expected(what, j);
    return false;
  }
  auto it = j.find(key);
  bool ok = true;
  for (auto k = j.begin(); k != j.end(); ++k) {
    if (k.key() == key) continue;
    auto at = ctx.Enter(k.key());
    ctx.Error(UnknownName("key", k.key(), {key}));
    ok = false;
  }
  if (it == j.end()) {
    ctx.Expected(what, j);
    return false;
  }
  if (!it->is_string()) {
    auto at = ctx.Enter(key);
    ctx.Expected("a file path inside the assets folder", *it);
    return false;
  }
  path = it->get<std::string>();
  return ok;
}

// A given type name picks the component, which `matches` must then accept; with an empty name the
// first match in component order wins. The returned pointer stays owned by the object.
Component* FindReferencedComponent(SceneObject& target, const std::string& id, const std::string& typeName,
                                   const std::type_info& wanted, bool (*matches)(const Component&), ReadContext& ctx) {
  if (!typeName.empty()) {
    Component* c = target.FindComponentByTypeName(typeName);
    if (!c) {
      ctx.Error("object '" + id + "' has no " + typeName + " component");
      return nullptr;
    }
    if (!matches(*c)) {
      ctx.Error("the " + typeName + " component of object '" + id + "' is not a " + ClassLabel(ctx, wanted));
      return nullptr;
    }
    return c;
  }
  for (const auto& c : target.Components())
    if (matches(*c)) return c.get();
  ctx.Error("object '" + id + "' has no " + ClassLabel(ctx, wanted) + " component");
  return nullptr;
}

// An empty label gives "unknown setting 'x'", otherwise the label comes before "setting".
void ReportUnknownSetting(std::string_view typeLabel, const std::string& key, const std::vector<std::string>& names,
                          ReadContext& ctx) {
  ctx.Error(UnknownName(typeLabel.empty() ? std::string("setting") : std::string(typeLabel) + " setting", key, names));
}

}  // namespace detail
}  // namespace engine
