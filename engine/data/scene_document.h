#pragma once
// Reading and checking scene, template and data-asset files before anything is built: the
// JSON is parsed and every key, value, reference and template use is checked against the
// type registry. This part touches no engine state, so it can run on a worker thread.

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/load_error.h"
#include "engine/data/read_context.h"
#include "engine/data/record.h"

namespace engine {

class Object;
class TypeInfo;
class TypeRegistry;

enum class DocumentKind { Scene, Template, DataAsset };

// A template or data asset that a file uses.
struct DocumentUse {
  DocumentKind kind;
  std::string path;
  bool copies;           // a copy of a template (rather than a reference to it)
  std::string jsonPath;  // where the file names it
};

// One file, read and checked.
struct Document {
  DocumentKind kind = DocumentKind::Scene;
  std::string path;  // as the assets name it, e.g. "templates/Ball.json"
  bool exists = false;
  std::string readError;  // why it could not be read (reported by whoever names the file)
  bool parsed = false;
  bool checked = false;
  Json json;
  std::vector<LoadProblem> problems;  // problems inside this file
  std::vector<DocumentUse> uses;
  // Templates: the name of the root and the component types of every object of the tree,
  // by path of names from the root ("" is the root, "Body/Light" a grandchild).
  std::string rootName;
  std::vector<std::pair<std::string, std::vector<std::string>>> objects;
  // Data assets: the registered class.
  const TypeInfo* assetType = nullptr;

  const std::vector<std::string>* ComponentsAt(std::string_view objectPath) const;
};

// The files read for one load: a scene (or template, or data asset) and all it uses.
class DocumentSet {
 public:
  const Document* Find(DocumentKind kind, std::string_view path) const;
  Document& Add(DocumentKind kind, std::string path);
  // Every problem of every file, in reading order.
  std::vector<LoadProblem> Problems() const;
  const std::vector<std::unique_ptr<Document>>& All() const { return docs_; }

 private:
  std::vector<std::unique_ptr<Document>> docs_;
};

class DocumentReader {
 public:
  DocumentReader(const TypeRegistry& registry, std::filesystem::path assetDir, DocumentSet& set)
      : registry_(registry), assetDir_(std::move(assetDir)), set_(set) {}

  // Reads and checks a file and, through it, every template and data asset it uses; then
  // looks for template cycles. A file that cannot be read gets a problem of its own.
  const Document& Read(DocumentKind kind, const std::string& path);

  // Internal: a file named by another one (that one reports a missing file).
  Document& ReadUsed(DocumentKind kind, const std::string& path);
  const TypeRegistry& Registry() const { return registry_; }
  const std::filesystem::path& AssetDir() const { return assetDir_; }

 private:
  void FindCycles();

  const TypeRegistry& registry_;
  std::filesystem::path assetDir_;
  DocumentSet& set_;
};

// Keys of an object entry in scene and template files.
inline constexpr std::array<std::string_view, 13> kObjectKeys = {
    "id",       "name",  "tag",        "layer",    "active",   "persistent", "position",
    "rotation", "scale", "components", "children", "template", "overrides"};

// The same keys by place in kObjectKeys.
enum class ObjectKey {
  Id,
  Name,
  Tag,
  Layer,
  Active,
  Persistent,
  Position,
  Rotation,
  Scale,
  Components,
  Children,
  Template,
  Overrides
};

// The object key `key` is, or false for a key objects do not have.
bool FindObjectKey(std::string_view key, ObjectKey& found);

// The values of an object entry by key (null where the entry lacks one), found in one pass
// over its keys instead of one search per key.
class ObjectEntries {
 public:
  explicit ObjectEntries(const Json& object);
  const Json* operator[](ObjectKey key) const { return values_[static_cast<size_t>(key)]; }

 private:
  std::array<const Json*, kObjectKeys.size()> values_{};
};

// Reads the settings of a component or data asset (every key but the reserved ones) into
// `target`, or only checks them when target is null.
void ReadSettings(const TypeInfo& type, const Json& settings, Object* target, ReadContext& ctx,
                  std::initializer_list<std::string_view> reserved);

// Splits an override key "Body/Light/Flicker" into the object path "Body/Light" and the
// component type "Flicker".
std::pair<std::string, std::string> SplitOverrideKey(const std::string& key);

}  // namespace engine
