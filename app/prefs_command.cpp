/*
 * Carries out one prefs command on the SQLite store: opens it, then picks the action by the verb
 * together with the exact number of words. Results go to out and complaints to err. The exit code
 * is 0 for success, 1 when the store, key or value fails, and 2 when the words fit no action.
 */
#include "app/prefs_command.h"

#include <charconv>
#include <ostream>

#include "engine/platform/prefs_store.h"

namespace app {

namespace {

const char* KindName(engine::PrefKind k) {
  switch (k) {
    case engine::PrefKind::Int:
      return "int";
    case engine::PrefKind::Float:
      return "float";
    case engine::PrefKind::String:
      return "string";
  }
  return "string";
}

// Scans the list up to the first match and returns a copy, so the entry outlives the list it came
// from.
std::optional<engine::PrefEntry> Find(const engine::PrefsStore& store, const std::string& key) {
  for (auto& e : store.List())
    if (e.key == key) return e;
  return std::nullopt;
}

// The whole text must be one number in range: for int32_t, "12x" and "3000000000" both fail. Use
// value only after true.
template <class T>
bool Parse(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc{} && ptr == end;
}

}  // namespace

int RunPrefsCommand(const Options& o, std::ostream& out, std::ostream& err) {
  const std::vector<std::string>& a = o.args;
  if (a.empty()) {
    err << "pinball prefs: say list, get KEY, set KEY VALUE or delete KEY\n";
    return 2;
  }
  const std::string path = o.prefs.empty() ? engine::DefaultPrefsPath() : o.prefs;
  std::unique_ptr<engine::PrefsStore> store;
  try {
    store = engine::OpenSqlitePrefs(path);
  } catch (const std::exception& e) {
    err << "pinball prefs: " << e.what() << '\n';
    return 1;
  }
  const std::string& verb = a[0];
  if (verb == "list" && a.size() == 1) {
    for (const auto& e : store->List()) out << e.key << '\t' << KindName(e.kind) << '\t' << e.value << '\n';
    return 0;
  }
  if (verb == "get" && a.size() == 2) {
    auto e = Find(*store, a[1]);
    if (!e) {
      err << "pinball prefs: no value is stored under '" << a[1] << "'\n";
      return 1;
    }
    out << e->value << '\n';
    return 0;
  }
  if (verb == "delete" && a.size() == 2) {
    // Asked first, so that an absent key ends in 1 with a message instead of passing as deleted.
    if (!store->HasKey(a[1])) {
      err << "pinball prefs: no value is stored under '" << a[1] << "'\n";
      return 1;
    }
    store->DeleteKey(a[1]);
    return 0;
  }
  if (verb == "set" && (a.size() == 3 || a.size() == 4)) {
    const std::string& key = a[1];
    const std::string& value = a[2];
    // The kind: as asked, else the kind already stored, else text.
    engine::PrefKind kind = engine::PrefKind::String;
    // With 5 stored as an Int under k, "set k 7" stays an Int and "set k abc" ends in 1 before any
    // write, while "set k abc --string" goes to SetString.
    if (a.size() == 4) {
      kind = a[3] == "--int"     ? engine::PrefKind::Int
             : a[3] == "--float" ? engine::PrefKind::Float
                                 : engine::PrefKind::String;
    } else if (auto existing = Find(*store, key)) {
      kind = existing->kind;
    }
    if (kind == engine::PrefKind::Int) {
      int32_t v;
      if (!Parse(value, v)) {
        err << "pinball prefs: '" << key << "' holds an integer; '" << value << "' is not one\n";
        return 1;
      }
      store->SetInt(key, v);
    } else if (kind == engine::PrefKind::Float) {
      float v;
      if (!Parse(value, v)) {
        err << "pinball prefs: '" << key << "' holds a number; '" << value << "' is not one\n";
        return 1;
      }
      store->SetFloat(key, v);
    } else {
      store->SetString(key, value);
    }
    return 0;
  }
  // Also reached by a known verb with the wrong number of words, such as get without a key.
  err << "pinball prefs: say list, get KEY, set KEY VALUE [--int|--float|--string] or delete KEY\n";
  return 2;
}

}  // namespace app
