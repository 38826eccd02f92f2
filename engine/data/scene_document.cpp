/*
 * Reads scene, template and data-asset files into Documents and checks them without building
 * anything, gathering problems rather than stopping at the first. ReadUsed parses a file and runs
 * AssetChecker or TreeChecker on it; when a checker meets a used template or data asset,
 * CheckingScope::Use calls ReadUsed again, so one Read brings in the files reached from it, all
 * kept in one DocumentSet. A document joins the set before its file is read, which ends the
 * recursion when files use each other. FindCycles then looks over the finished set for templates
 * that copy themselves. ReadSettings serves both checking and building.
 */
#include "engine/data/scene_document.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/core/string_map.h"
#include "engine/data/asset_files.h"
#include "engine/data/type_registry.h"

namespace engine {

// Keys looked up by view: the document compares lengths first, with no strlen per key.
using namespace std::string_view_literals;

namespace {

const char* KindWord(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::Scene:
      return "scene";
    case DocumentKind::Template:
      return "template";
    case DocumentKind::DataAsset:
      return "data asset";
  }
  return "file";
}

// Resolves the uses of templates and data assets from a file being checked.
class CheckingScope : public ReferenceScope {
 public:
  CheckingScope(DocumentReader& reader, Document& doc) : reader_(reader), doc_(doc) {}

  const SceneObject* UseTemplate(const std::string& path, ReadContext& ctx) override {
    Use(DocumentKind::Template, path, false, ctx);
    // Null even for a good file: nothing is built while checking, and the codecs store a result
    // only when ctx.Building().
    return nullptr;
  }
  DataAsset* UseAsset(const std::string& path, ReadContext& ctx) override {
    Use(DocumentKind::DataAsset, path, false, ctx);
    return nullptr;
  }
  std::shared_ptr<Sprite> UseSprite(const std::string& path, ReadContext& ctx) override {
    std::string problem = CheckPicture(reader_.AssetDir(), path);
    if (!problem.empty()) ctx.Error(std::move(problem));
    return nullptr;
  }

  // The checked document of a used file, or null after reporting.
  const Document* Use(DocumentKind kind, const std::string& path, bool copies, ReadContext& ctx) {
    if (std::string bad = CheckAssetPath(path); !bad.empty()) {
      ctx.Error(bad);
      return nullptr;
    }
    // This may read and check the whole other file, or return one that is still being checked
    // further up the stack when files use each other.
    Document& used = reader_.ReadUsed(kind, path);
    doc_.uses.push_back({kind, path, copies, ctx.Path()});
    // A missing file is charged to the file that names it. One that exists but does not parse is
    // still returned, so callers that need its content test `parsed`.
    if (!used.exists) {
      ctx.Error(std::string("no ") + KindWord(kind) + " file '" + path + "' (" + used.readError + ")");
      return nullptr;
    }
    return &used;
  }

 protected:
  DocumentReader& reader_;
  Document& doc_;
};

// Checks a data-asset file in one pass: the type first, because it decides which settings are
// known, then the settings. Such a file holds no scene objects, so references to them are refused.
class AssetChecker final : public CheckingScope {
 public:
  using CheckingScope::CheckingScope;

  const ObjectTarget* FindObject(std::string_view) const override { return nullptr; }
  bool AllowsObjectReferences() const override { return false; }

  void Check() {
    ReadContext ctx(reader_.Registry(), doc_.path, doc_.problems, this, false);
    const Json& j = doc_.json;
    if (!j.is_object()) return ctx.Expected("a data asset {\"type\": \"<Type>\", ...settings}", j);
    auto type = j.find("type");
    if (type == j.end()) return ctx.Error("a data asset needs a \"type\"");
    auto at = ctx.Enter("type");
    if (!type->is_string()) return ctx.Expected("a data asset type name", *type);
    const TypeInfo* info = reader_.Registry().Find(type->get<std::string>());
    if (!info || info->Kind() != TypeKind::DataAsset)
      return ctx.Error(
          UnknownName("data asset type", type->get<std::string>(), reader_.Registry().Names(TypeKind::DataAsset)));
    doc_.assetType = info;
    // `at` lasts to the end of the function, so the path is reset by hand; otherwise problems in
    // the settings would be reported under "type".
    ctx.SetPath("");
    ReadSettings(*info, j, nullptr, ctx, {"type"});
  }
};

// Checks the object trees of a scene or template file in two passes: the first finds every
// id (references may point forward) and reads the templates used; the second checks the rest.
class TreeChecker final : public CheckingScope {
 public:
  TreeChecker(DocumentReader& reader, Document& doc)
      : CheckingScope(reader, doc), ctx_(reader.Registry(), doc.path, doc.problems, this, false) {}

  // Complete only when Collect has been over the whole file. Settings are read in the second pass,
  // which adds no ids, so the pointer stays good while references are checked.
  const ObjectTarget* FindObject(std::string_view id) const override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : &it->second.target;
  }

  void Check() {
    const Json& j = doc_.json;
    if (doc_.kind == DocumentKind::Scene) {
      if (!j.is_object()) return ctx_.Expected("a scene {\"objects\": [...]}", j);
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "objects") continue;
        auto at = ctx_.Enter(it.key());
        ctx_.Error(UnknownName("key", it.key(), {"objects"}));
      }
      auto objects = j.find("objects");
      if (objects == j.end()) return ctx_.Error("a scene file needs an \"objects\" list");
      auto at = ctx_.Enter("objects");
      if (!objects->is_array()) return ctx_.Expected("a list of objects", *objects);
      for (size_t i = 0; i < objects->size(); ++i) {
        auto item = ctx_.Enter(i);
        Collect((*objects)[i], "", 0);
      }
      for (size_t i = 0; i < objects->size(); ++i) {
        auto item = ctx_.Enter(i);
        CheckObject((*objects)[i], true, 0);
      }
    } else {
      if (!j.is_object()) return ctx_.Expected("a template: one object {\"name\": ..., \"components\": [...]}", j);
      Collect(j, "", 0);
      CheckObject(j, false, 0);
      // Files that copy this template name an unnamed copy after rootName, so it must be set
      // before the document counts as checked.
      doc_.rootName = NameOf(ObjectEntries(j), nested_.count(&j) ? nested_[&j] : nullptr);
    }
  }

 private:
  static constexpr int kMaxDepth = 200;  // keeps the reading and building recursion bounded

  // target.componentTypes points at `types` in the same entry, so an entry must stay where it is
  // once filled.
  struct IdEntry {
    ObjectTarget target;
    std::vector<std::string> types;
    ReadContext::Place place;  // of the object, for the message about a second use
  };

  // The object's own name wins, then the root name of its template, then its id. A copy of a
  // template rooted at "Ball" with id "b1" and no name is thus "Ball"; without the template it
  // would be "b1". Override paths are made of these names.
  static std::string NameOf(const ObjectEntries& entries, const Document* templ) {
    if (const Json* n = entries[ObjectKey::Name]; n && n->is_string()) return n->get<std::string>();
    if (templ) return templ->rootName;
    if (const Json* id = entries[ObjectKey::Id]; id && id->is_string()) return id->get<std::string>();
    return "Object";
  }

  // First pass: ids, component types, templates used, and the object paths of a template.
  void Collect(const Json& j, const std::string& parentPath, int depth) {
    if (!j.is_object()) return;
    // The top object has depth 0, so 201 nested objects pass and the next one is reported. Nothing
    // below it is collected.
    if (depth > kMaxDepth) {
      ctx_.Error("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
      return;
    }
    const ObjectEntries entries(j);
    const Document* templ = nullptr;
    if (const Json* t = entries[ObjectKey::Template]) {
      auto at = ctx_.Enter("template");
      if (!t->is_string()) {
        ctx_.Expected("a template file path such as \"templates/Ball.json\"", *t);
      } else if (const Document* used = Use(DocumentKind::Template, t->get<std::string>(), true, ctx_)) {
        // One still being checked is part of a cycle (reported later); one that could not be
        // parsed has its own problem.
        if (used->checked && used->parsed && !used->objects.empty()) templ = used;
        // Keyed by the node's address, which holds because doc_.json does not change after
        // parsing. The second pass finds the template of a copy here.
        nested_[&j] = templ;
      }
    }
    // An object's component types matter to references to it (by id) and, in a template, to
    // overrides of its objects.
    const Json* id = entries[ObjectKey::Id];
    std::vector<std::string> types;
    if (id || doc_.kind == DocumentKind::Template) {
      if (templ) {
        // The template's root types come first, then those the copy adds: a root with A and a copy
        // with B give A, B.
        if (const auto* rootTypes = templ->ComponentsAt("")) types = *rootTypes;
      }
      if (const Json* comps = entries[ObjectKey::Components]; comps && comps->is_array()) {
        for (const auto& c : *comps) {
          if (!c.is_object()) continue;
          auto type = c.find("type"sv);
          if (type == c.end() || !type->is_string()) continue;
          if (const TypeInfo* info = reader_.Registry().Find(type->get_ref<const std::string&>());
              info && info->Kind() == TypeKind::Component)
            types.push_back(info->Name());
        }
      }
    }
    // Object paths are kept for templates only (overrides name their objects by path).
    std::string path;
    if (doc_.kind == DocumentKind::Template) {
      // The root keeps the empty path, so paths start at its children: "Left", then "Left/Tip"
      // below it.
      if (&j != &doc_.json) path = Join(parentPath, NameOf(entries, templ));
      doc_.objects.emplace_back(path, types);
      // The objects of a copied template are listed under the copy's path, so overrides reach into
      // nested copies. Its root, with the empty path, is this object and already listed. A copy
      // named "Pair" of a template with "" and "Ball" gives "Pair" and "Pair/Ball".
      if (templ)
        for (const auto& [sub, subTypes] : templ->objects)
          if (!sub.empty()) doc_.objects.emplace_back(Join(path, sub), subTypes);
    }
    if (id) {
      // Taken before entering "id", so that a duplicate is reported with the place of the first
      // object itself. It becomes text only when a duplicate turns up.
      const ReadContext::Place objectPlace = ctx_.Keep(places_);
      auto at = ctx_.Enter("id");
      if (!id->is_string() || id->get_ref<const std::string&>().empty()) {
        ctx_.Expected("a non-empty id string", *id);
      } else if (auto [it, added] = ids_.try_emplace(id->get<std::string>()); !added) {
        const std::string first = ctx_.PathAt(places_, it->second.place);
        ctx_.Error("duplicate id '" + it->first + "' (first used at " + (first.empty() ? "/" : first) + ")");
      } else {
        it->second.types = std::move(types);
        it->second.target.componentTypes = &it->second.types;
        it->second.place = objectPlace;
      }
    }
    if (const Json* children = entries[ObjectKey::Children]; children && children->is_array()) {
      auto at = ctx_.Enter("children");
      for (size_t i = 0; i < children->size(); ++i) {
        auto item = ctx_.Enter(i);
        Collect((*children)[i], path, depth + 1);
      }
    }
  }

  static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

  // Second pass: every key of the object, its components and its children.
  void CheckObject(const Json& j, bool topLevel, int depth) {
    if (!j.is_object()) return ctx_.Expected("an object {\"name\": ..., \"components\": [...]}", j);
    if (depth > kMaxDepth) return;  // reported by Collect
    for (const auto& [key, v] : Members(j)) {
      auto at = ctx_.Enter(key);
      ObjectKey known{};
      if (!FindObjectKey(key, known)) {
        ctx_.Error(UnknownName("object key", key, std::vector<std::string>(kObjectKeys.begin(), kObjectKeys.end())));
        continue;
      }
      switch (known) {
        case ObjectKey::Id:
        case ObjectKey::Template:
          break;  // checked by Collect
        case ObjectKey::Name:
        case ObjectKey::Tag:
          if (!v.is_string()) ctx_.Expected("a string", v);
          break;
        case ObjectKey::Layer: {
          // The codecs are run here for their checks alone; the values read are dropped.
          int scratch = 0;
          detail::ReadLayer(v, scratch, ctx_);
          break;
        }
        case ObjectKey::Active:
          if (!v.is_boolean()) ctx_.Expected("true or false", v);
          break;
        case ObjectKey::Persistent:
          if (!v.is_boolean()) {
            ctx_.Expected("true or false", v);
          } else if (v.get<bool>() && !topLevel) {
            ctx_.Error(doc_.kind == DocumentKind::Scene
                           ? "only top-level objects of a scene can be persistent"
                           : "a template cannot be persistent; mark the copy in the scene file instead");
          }
          break;
        case ObjectKey::Position:
        case ObjectKey::Scale: {
          Vec3 scratch{};
          SettingCodec<Vec3>::Read(v, scratch, ctx_);
          break;
        }
        case ObjectKey::Rotation: {
          Quat scratch{};
          SettingCodec<Quat>::Read(v, scratch, ctx_);
          break;
        }
        case ObjectKey::Components:
          CheckComponents(v);
          break;
        case ObjectKey::Children:
          if (!v.is_array()) {
            ctx_.Expected("a list of objects", v);
          } else {
            for (size_t i = 0; i < v.size(); ++i) {
              auto item = ctx_.Enter(i);
              CheckObject(v[i], false, depth + 1);
            }
          }
          break;
        case ObjectKey::Overrides:
          if (const auto templatePath = j.find("template"sv); templatePath == j.end()) {
            ctx_.Error("\"overrides\" change the settings of a template copy; this object has no \"template\"");
          } else {
            // No entry means that Collect could not use the template, for example because it is
            // missing, broken or still being checked. CheckOverrides then tests only component
            // types and settings.
            auto found = nested_.find(&j);
            CheckOverrides(v, found == nested_.end() ? nullptr : found->second, *templatePath);
          }
          break;
      }
    }
  }

  void CheckComponents(const Json& v) {
    if (!v.is_array()) return ctx_.Expected("a list of components [{\"type\": \"<Type>\", ...}]", v);
    for (size_t i = 0; i < v.size(); ++i) {
      auto item = ctx_.Enter(i);
      const Json& c = v[i];
      if (!c.is_object()) {
        ctx_.Expected("a component {\"type\": \"<Type>\", ...settings}", c);
        continue;
      }
      auto type = c.find("type"sv);
      if (type == c.end()) {
        ctx_.Error("a component needs a \"type\"");
        continue;
      }
      const TypeInfo* info = nullptr;
      {
        // This block ends before the settings are read, so problems in them are placed under the
        // component and not under "type".
        auto at = ctx_.Enter("type");
        if (!type->is_string()) {
          ctx_.Expected("a component type name", *type);
          continue;
        }
        info = FindComponentClass(type->get<std::string>());
      }
      if (!info) continue;
      CheckEnabled(c);
      ReadSettings(*info, c, nullptr, ctx_, {"type", "enabled"});
    }
  }

  // The registered component class of that name, or null after reporting at the current path.
  const TypeInfo* FindComponentClass(const std::string& name) {
    const TypeInfo* info = reader_.Registry().Find(name);
    if (info && info->Kind() == TypeKind::DataAsset) {
      ctx_.Error("'" + name + "' is a data asset type, not a component");
      return nullptr;
    }
    if (!info) {
      ctx_.Error(UnknownName("component type", name, reader_.Registry().Names(TypeKind::Component)));
      return nullptr;
    }
    return info;
  }

  // ReadSettings is told to skip "enabled", so its value is checked here. A missing key is fine.
  void CheckEnabled(const Json& c) {
    if (auto e = c.find("enabled"sv); e != c.end() && !e->is_boolean()) {
      auto at = ctx_.Enter("enabled");
      ctx_.Expected("true or false", *e);
    }
  }

  void CheckOverrides(const Json& v, const Document* templ, const Json& templatePath) {
    if (!v.is_object()) return ctx_.Expected("an object {\"<Type>\" or \"<Child>/<Type>\": {...settings}}", v);
    for (auto it = v.begin(); it != v.end(); ++it) {
      auto at = ctx_.Enter(it.key());
      auto [objectPath, typeName] = SplitOverrideKey(it.key());
      const TypeInfo* info = FindComponentClass(typeName);
      if (!info) continue;
      if (templ) {
        // A non-null templ means that Collect found "template" to be a string, so this get cannot
        // throw.
        const std::string file = templatePath.get<std::string>();
        const auto* types = templ->ComponentsAt(objectPath);
        if (!types) {
          ctx_.Error("'" + file + "' has no object '" + objectPath + "'");
          continue;
        }
        if (std::find(types->begin(), types->end(), typeName) == types->end()) {
          ctx_.Error(
              (objectPath.empty() ? "the root of '" + file + "'" : "object '" + objectPath + "' of '" + file + "'") +
              " has no " + typeName + " component");
          continue;
        }
      }
      if (!it.value().is_object()) {
        ctx_.Expected("an object {\"setting\": value, ...}", it.value());
        continue;
      }
      CheckEnabled(it.value());
      ReadSettings(*info, it.value(), nullptr, ctx_, {"enabled"});
    }
  }

  ReadContext ctx_;
  std::vector<ReadContext::Step> places_;
  StringMap<IdEntry> ids_;
  std::unordered_map<const Json*, const Document*> nested_;  // template copies and their templates
};

}  // namespace

// ---- documents ------------------------------------------------------------------------------

const std::vector<std::string>* Document::ComponentsAt(std::string_view objectPath) const {
  // The first match wins when siblings share a name. The objects of a copied template are listed
  // before the children added to the copy, so they are found first.
  for (const auto& [path, types] : objects)
    if (path == objectPath) return &types;
  return nullptr;
}

const Document* DocumentSet::Find(DocumentKind kind, std::string_view path) const {
  for (const auto& d : docs_)
    if (d->kind == kind && d->path == path) return d.get();
  return nullptr;
}

Document& DocumentSet::Add(DocumentKind kind, std::string path) {
  auto doc = std::make_unique<Document>();
  doc->kind = kind;
  doc->path = std::move(path);
  // Each document has its own allocation, so references to it survive when nested reads make docs_
  // grow.
  docs_.push_back(std::move(doc));
  return *docs_.back();
}

std::vector<LoadProblem> DocumentSet::Problems() const {
  std::vector<LoadProblem> out;
  for (const auto& d : docs_) AppendUnique(out, d->problems);
  return out;
}

bool FindObjectKey(std::string_view key, ObjectKey& found) {
  // The length and the first letter leave one candidate, compared with a length known here
  // (so the comparison is a load or two, not a call).
  auto is = [&]<size_t N>(const char(&word)[N], ObjectKey k) {
    // N counts the closing zero, so N - 1 is the word's length, and the `case` has already matched
    // it to key.size(): "layer" has N = 6 and compares 5 bytes. Under the wrong case, memcmp could
    // read past the key or accept a mere prefix.
    if (std::memcmp(key.data(), word, N - 1) != 0) return false;
    found = k;
    return true;
  };
  switch (key.size()) {
    case 2:
      return is("id", ObjectKey::Id);
    case 3:
      return is("tag", ObjectKey::Tag);
    case 4:
      return is("name", ObjectKey::Name);
    case 5:
      // The letter only picks the candidate: "lemon" is compared with "layer", fails and gives
      // false, with `found` untouched.
      return key[0] == 'l' ? is("layer", ObjectKey::Layer) : is("scale", ObjectKey::Scale);
    case 6:
      return is("active", ObjectKey::Active);
    case 8:
      switch (key[0]) {
        case 'p':
          return is("position", ObjectKey::Position);
        case 'r':
          return is("rotation", ObjectKey::Rotation);
        case 'c':
          return is("children", ObjectKey::Children);
        default:
          return is("template", ObjectKey::Template);
      }
    case 9:
      return is("overrides", ObjectKey::Overrides);
    case 10:
      return key[0] == 'c' ? is("components", ObjectKey::Components) : is("persistent", ObjectKey::Persistent);
    default:
      return false;
  }
}

ObjectEntries::ObjectEntries(const Json& object) {
  ObjectKey known{};
  // Unknown keys are passed over here; CheckObject reports them. The entries point into `object`,
  // which must outlive them.
  for (const auto& [key, value] : Members(object))
    if (FindObjectKey(key, known)) values_[static_cast<size_t>(known)] = &value;
}

void ReadSettings(const TypeInfo& type, const Json& settings, Object* target, ReadContext& ctx,
                  std::initializer_list<std::string_view> reserved) {
  // With a null target the values are only checked; with an object they are read into it. An
  // unknown key is reported and the rest are still read, so one pass can find several problems.
  for (const auto& [key, value] : Members(settings)) {
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    auto at = ctx.Enter(key);
    if (!type.ReadField(key, value, target, ctx))
      ctx.Error(UnknownName(type.Name() + " setting", key, type.FieldNames()));
  }
}

std::pair<std::string, std::string> SplitOverrideKey(const std::string& key) {
  // The type is the part after the last slash, since object paths hold slashes themselves:
  // "Arm/Tip/Flipper" gives "Arm/Tip" and "Flipper". A bare "Flipper" gives an empty path, the
  // template's root.
  const size_t slash = key.rfind('/');
  if (slash == std::string::npos) return {"", key};
  return {key.substr(0, slash), key.substr(slash + 1)};
}

// ---- reading --------------------------------------------------------------------------------

Document& DocumentReader::ReadUsed(DocumentKind kind, const std::string& path) {
  // A file is read once per kind. The document found may still be unchecked when files use each
  // other; returning it as it is stops the recursion.
  for (const auto& d : set_.All())
    if (d->kind == kind && d->path == path) return *d;
  Document& doc = set_.Add(kind, path);
  std::string text;
  if (!ReadTextFile(AssetFile(assetDir_, path), text, doc.readError)) {
    // No problem is recorded for a missing file: Use reports it where it is named, and Read when
    // it is the file asked for.
    doc.checked = true;
    return doc;
  }
  doc.exists = true;
  std::string error;
  std::string where;
  if (!ParseJson(text, doc.json, error, &where)) {
    doc.problems.push_back({path, where, error});
    doc.checked = true;
    return doc;
  }
  doc.parsed = true;
  if (kind == DocumentKind::DataAsset) {
    AssetChecker(*this, doc).Check();
  } else {
    TreeChecker(*this, doc).Check();
  }
  // Set last, because Collect in other files relies on it to tell a complete object list from one
  // still growing.
  doc.checked = true;
  return doc;
}

const Document& DocumentReader::Read(DocumentKind kind, const std::string& path) {
  if (std::string bad = CheckAssetPath(path); !bad.empty()) {
    Document& doc = set_.Add(kind, path);
    doc.problems.push_back({path, "", bad});
    doc.checked = true;
    return doc;
  }
  Document& doc = ReadUsed(kind, path);
  if (!doc.exists)
    doc.problems.push_back({path, "", std::string("cannot read the ") + KindWord(kind) + " file: " + doc.readError});
  // The search needs the uses of every file, so it runs after the recursion and over the whole
  // set, including files from earlier reads.
  FindCycles();
  return doc;
}

// A template cannot hold a copy of itself, directly or through the files it uses: every
// copy (of a template) that lies on a cycle of uses is a problem.
void DocumentReader::FindCycles() {
  const auto& docs = set_.All();
  std::map<const Document*, size_t> index;
  for (size_t i = 0; i < docs.size(); ++i) index[docs[i].get()] = i;
  auto target = [&](const DocumentUse& use) -> int {
    const Document* d = set_.Find(use.kind, use.path);
    return d ? static_cast<int>(index[d]) : -1;
  };
  // Whether `to` leads back to `from`; fills the chain of files when it does.
  auto leadsBack = [&](size_t to, size_t from, std::vector<size_t>& chain) {
    // -2 marks a file not yet reached and -1 the start; other values are the index of the file
    // that led there.
    std::vector<int> previous(docs.size(), -2);
    std::deque<size_t> queue{to};
    previous[to] = -1;
    while (!queue.empty()) {
      const size_t at = queue.front();
      queue.pop_front();
      // The search goes breadth first, so the chain is one of the shortest. With A = 0 copying B =
      // 1 and B copying A, it starts at 1 with previous[1] = -1, reaches 0 with previous[0] = 1,
      // and walking back gives {1, 0}, printed as "A -> B -> A".
      if (at == from) {
        for (int k = static_cast<int>(at); k >= 0; k = previous[k]) chain.insert(chain.begin(), k);
        return true;
      }
      // All uses are followed, not only copies: a template that copies B is on a cycle too if B
      // merely refers back to it.
      for (const auto& use : docs[at]->uses) {
        const int next = target(use);
        if (next >= 0 && previous[next] == -2) {
          previous[next] = static_cast<int>(at);
          queue.push_back(next);
        }
      }
    }
    return false;
  };
  for (size_t i = 0; i < docs.size(); ++i) {
    for (const auto& use : docs[i]->uses) {
      if (!use.copies) continue;
      const int to = target(use);
      std::vector<size_t> chain;
      if (to < 0 || !leadsBack(static_cast<size_t>(to), i, chain)) continue;
      std::string text = docs[i]->path;
      for (size_t k : chain) text += " -> " + docs[k]->path;
      LoadProblem p{docs[i]->path, use.jsonPath,
                    "template cycle: " + text + "; a template cannot contain a copy of itself"};
      // Read can run several times on one set, and each run goes over earlier files again, so a
      // known problem is not added twice.
      if (std::find(docs[i]->problems.begin(), docs[i]->problems.end(), p) == docs[i]->problems.end())
        docs[i]->problems.push_back(std::move(p));
    }
  }
}

}  // namespace engine
