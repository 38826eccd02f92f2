/*
 * Builds templates and data assets from their files on first use and caches them by path, along
 * with sprites and folder lists. A load from code checks the path, opens a Transaction and calls
 * BuildTemplate or BuildAsset, which get a checked document, put an entry in the cache and only
 * then fill it; settings read on the way may come back here for other files. Transactions nest by
 * a shared count, and created_ lists what the outermost one takes out again when it ends without
 * Commit. Sprites stay outside that scheme.
 */
#include "engine/data/resources.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/data/asset_files.h"
#include "engine/data/tree_builder.h"
#include "engine/data/type_registry.h"

namespace engine {

Resources& Resources::Of(Application& app) {
  Resources& resources = app.State<Resources>();
  // Set on every call, so App() works once a Resources has been fetched through here; one taken
  // straight from app.State throws there.
  resources.app_ = &app;
  return resources;
}

Application& Resources::App() const {
  if (!app_) throw std::logic_error("Resources: get them with Resources::Of(app)");
  return *app_;
}

std::string Resources::ClassName(const std::type_info& type) const {
  // Files know classes by their registered names; abstract ones have none.
  if (const TypeInfo* info = TypeRegistry::Of(App()).Find(type); info && !info->IsAbstract()) return info->Name();
  return TypeLabel(type);
}

void Resources::SetAssetDir(std::filesystem::path dir) {
  if (dir == assetDir_) return;
  // A build in progress holds references into these maps, and clearing them would leave those
  // dangling.
  if (openTransactions_ > 0) throw std::logic_error("Resources: the assets folder cannot change during a load");
  // Unlike Forget, this destroys the cached templates and data assets, so references handed out
  // before are no longer valid. Sprites are shared and live on while someone holds them.
  assetDir_ = std::move(dir);
  folders_.clear();
  templates_.clear();
  assets_.clear();
  sprites_.clear();
}

bool Resources::Forget(std::string_view path) {
  if (openTransactions_ > 0) throw std::logic_error("Resources: nothing can be forgotten during a load");
  bool found = false;
  if (auto it = templates_.find(path); it != templates_.end()) {
    // Only the owning pointer moves; the scene and its tree keep their addresses, so references to
    // the root stay valid.
    retiredTemplates_.push_back(std::move(it->second));
    templates_.erase(it);
    found = true;
  }
  if (auto it = assets_.find(path); it != assets_.end()) {
    retiredAssets_.push_back(std::move(it->second));
    assets_.erase(it);
    found = true;
  }
  // A folder's list may hold the forgotten asset.
  if (found) folders_.clear();
  return found;
}

bool Resources::IsTemplateLoaded(std::string_view path) const {
  auto it = templates_.find(path);
  return it != templates_.end() && it->second.root && it->second.failure.empty();
}

// ---- transactions ---------------------------------------------------------------------------

Resources::Transaction::Transaction(Resources& resources)
    : resources_(resources), outer_(resources.openTransactions_ == 0) {
  ++resources_.openTransactions_;
}

Resources::Transaction::~Transaction() {
  --resources_.openTransactions_;
  // An inner one that fails leaves its entries and created_ alone; the outermost decides for all
  // of them.
  if (!outer_) return;
  if (!committed_) resources_.Rollback();
  resources_.created_.clear();
}

void Resources::Rollback() {
  if (created_.empty()) return;
  // Later builds may refer to earlier ones; forget them last to first.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
    if (it->first == DocumentKind::Template) {
      templates_.erase(it->second);
    } else {
      assets_.erase(it->second);
    }
  }
  folders_.clear();
}

// ---- building -------------------------------------------------------------------------------

const Document& Resources::CheckedDocument(DocumentKind kind, const std::string& path, const DocumentSet*& docs,
                                           DocumentSet& own) {
  const Document* doc = docs ? docs->Find(kind, path) : nullptr;
  if (!doc) {
    // docs is the caller's own pointer: from here on the caller's nested builds look for their
    // documents in `own`, which the caller keeps alive until it is done.
    docs = &own;
    doc = &DocumentReader(TypeRegistry::Of(App()), assetDir_, own).Read(kind, path);
  }
  // Problems of the whole set count, so an error in a file that this one uses stops the build
  // before anything is made.
  std::vector<LoadProblem> problems = docs->Problems();
  if (!problems.empty() || !doc->parsed) {
    if (problems.empty()) problems.push_back({path, "", "cannot be read"});
    throw SceneLoadError(std::move(problems));
  }
  return *doc;
}

const SceneObject& Resources::BuildTemplate(const std::string& path, const DocumentSet* docs) {
  if (auto it = templates_.find(path); it != templates_.end()) {
    if (!it->second.failure.empty()) throw SceneLoadError(it->second.failure);
    // No root and no failure means that CreateTemplateTree for this path is still running further
    // up the stack. Once root is set, a template whose settings are being applied can be handed
    // out, so its settings may lead back to it.
    if (it->second.root) return *it->second.root;
    throw SceneLoadError(path, "", "template cycle: the template is needed while its own objects are being made");
  }
  DocumentSet own;
  const Document& doc = CheckedDocument(DocumentKind::Template, path, docs, own);
  Transaction tx(*this);
  // Entered before the build so that a nested request for the same path finds it above instead of
  // building again. A std::map keeps this reference valid while nested builds add entries.
  TemplateEntry& entry = templates_[path];
  created_.emplace_back(DocumentKind::Template, path);
  entry.scene = std::make_unique<Scene>(App(), path, path, -1);
  TreeBuilder builder(App(), *this, docs, doc, *entry.scene);
  entry.root = builder.CreateTemplateTree();
  if (entry.root) builder.ApplySettings();
  if (!entry.root && builder.Problems().empty()) builder.Problems().push_back({path, "", "the template has no object"});
  if (!builder.Problems().empty()) {
    // If code further out catches the error and still commits, the entry stays and later uses
    // throw the same problems without reading the file again.
    entry.failure = builder.Problems();
    throw SceneLoadError(entry.failure);
  }
  tx.Commit();
  return *entry.root;
}

namespace {

// Resolves what a data-asset file uses; it cannot name scene objects.
class AssetScope final : public BuildingScope {
 public:
  using BuildingScope::BuildingScope;
  const ObjectTarget* FindObject(std::string_view) const override { return nullptr; }
  bool AllowsObjectReferences() const override { return false; }
};

}  // namespace

DataAsset& Resources::BuildAsset(const std::string& path, const DocumentSet* docs) {
  if (auto it = assets_.find(path); it != assets_.end()) {
    if (!it->second.failure.empty()) throw SceneLoadError(it->second.failure);
    return *it->second.asset;  // complete, or being read (assets may refer to each other)
  }
  DocumentSet own;
  const Document& doc = CheckedDocument(DocumentKind::DataAsset, path, docs, own);
  std::unique_ptr<DataAsset> made = doc.assetType ? doc.assetType->CreateAsset() : nullptr;
  if (!made) throw SceneLoadError(path, "", "cannot make a data asset of this type");
  Transaction tx(*this);
  AssetEntry& entry = assets_[path];
  created_.emplace_back(DocumentKind::DataAsset, path);
  // Set before the settings are read: a file that refers back gets this unfinished asset, and a
  // type mismatch there reports its TypeName().
  made->path_ = path;
  made->typeName_ = doc.assetType->Name();
  entry.asset = std::move(made);
  AssetScope scope(*this, docs);
  ReadContext ctx(TypeRegistry::Of(App()), path, scope.Problems(), &scope, true);
  ReadSettings(*doc.assetType, doc.json, entry.asset.get(), ctx, {"type"});
  if (scope.Problems().empty()) {
    try {
      entry.asset->OnLoaded();
    } catch (const std::exception& e) {
      scope.Problems().push_back({path, "", std::string("OnLoaded failed: ") + e.what()});
    }
  }
  if (!scope.Problems().empty()) {
    entry.failure = scope.Problems();
    throw SceneLoadError(entry.failure);
  }
  tx.Commit();
  return *entry.asset;
}

// ---- loading from code ----------------------------------------------------------------------

const SceneObject& Resources::Template(std::string_view path) {
  if (std::string bad = CheckAssetPath(path); !bad.empty()) throw SceneLoadError(std::string(path), "", bad);
  Transaction tx(*this);
  const SceneObject& root = BuildTemplate(std::string(path), nullptr);
  tx.Commit();
  return root;
}

DataAsset& Resources::LoadAsset(std::string_view path) {
  if (std::string bad = CheckAssetPath(path); !bad.empty()) throw SceneLoadError(std::string(path), "", bad);
  Transaction tx(*this);
  DataAsset& asset = BuildAsset(std::string(path), nullptr);
  tx.Commit();
  return asset;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  // Only paths that passed the check below get into the cache, so a hit needs no check. Failures
  // are not kept, and the next call tries the file again.
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  const std::string name(path);
  if (std::string bad = CheckAssetPath(path); !bad.empty()) throw SceneLoadError(name, "", bad);
  std::string bytes, error;
  if (!ReadTextFile(AssetFile(assetDir_, path), bytes, error))
    throw SceneLoadError(name, "", "no picture file '" + name + "' (" + error + ")");
  std::shared_ptr<Texture2D> texture =
      Texture2D::Decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &error);
  if (!texture) throw SceneLoadError(name, "", "'" + name + "': " + error);
  return sprites_[name] = Sprite::Create(std::move(texture));
}

const std::vector<DataAsset*>& Resources::LoadFolder(std::string_view folder) {
  if (auto it = folders_.find(folder); it != folders_.end()) return it->second;
  std::vector<DataAsset*> found;
  const std::string prefix = folder.empty() ? std::string("resources") : "resources/" + std::string(folder);
  if (std::string bad = CheckAssetPath(prefix); !bad.empty()) {
    App().GetLog().Error("Resources: " + bad);
    return folders_[std::string(folder)];
  }
  std::vector<std::string> files;
  std::error_code ec;
  const std::filesystem::path dir = AssetFile(assetDir_, prefix);
  // The error_code forms report instead of throwing: a missing folder gives an empty list, and an
  // error in the walk ends it with the files found so far.
  if (std::filesystem::is_directory(dir, ec)) {
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && it->path().extension() == ".json")
        files.push_back(std::filesystem::relative(it->path(), assetDir_, ec).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    try {
      found.push_back(&LoadAsset(file));
    } catch (const SceneLoadError& e) {
      for (const auto& p : e.Problems()) App().GetLog().Error(p.ToString());
    }
  }
  // Stored only now: a file that fails outside any other load is rolled back, and Rollback clears
  // folders_.
  return folders_[std::string(folder)] = std::move(found);
}

}  // namespace engine
