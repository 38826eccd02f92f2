#pragma once
// The application's packaged resources: templates (object trees copied with
// Application::Instantiate) and data assets (settings objects), read from the assets
// folder on first use and cached for the application's life. Templates are kept outside
// every scene and never go live.
//
//   auto& resources = engine::Resources::Of(app);
//   const engine::SceneObject& ball = resources.Template("templates/Ball.json");
//   auto& ads = resources.Load<OrvAdUnitIds>("resources/ads/AdUnitIds.json");
//   std::vector<LevelTheme*> themes = resources.LoadAll<LevelTheme>("themes");  // resources/themes/**
//
// Paths are those of the files, inside the assets folder, with '/' between folders.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/data/data_asset.h"
#include "engine/data/load_error.h"
#include "engine/data/scene_document.h"

namespace engine {

class Application;
class TypeRegistry;

class Resources {
 public:
  // The resources of `app` (app.State<Resources>(), bound to the application).
  static Resources& Of(Application& app);

  // Where the assets are ("assets" until set). Changing it forgets everything loaded.
  void SetAssetDir(std::filesystem::path dir);
  const std::filesystem::path& AssetDir() const { return assetDir_; }

  // The template at `path` ("templates/Ball.json"); throws SceneLoadError for a broken or
  // missing file.
  const SceneObject& Template(std::string_view path);
  // The data asset at `path` ("resources/ads/AdUnitIds.json"); throws SceneLoadError for a
  // broken or missing file, or one that holds another class.
  DataAsset& LoadAsset(std::string_view path);
  template <class T>
  T& Load(std::string_view path) {
    DataAsset& asset = LoadAsset(path);
    if (auto* typed = dynamic_cast<T*>(&asset)) return *typed;
    throw SceneLoadError(std::string(path), "", "holds a " + asset.TypeName() + ", not a " + ClassName(typeid(T)));
  }
  // Every data asset of class T (or derived from it) under resources/<folder> and its
  // sub-folders, in the order of their paths. Broken files are logged as errors and skipped.
  template <class T>
  std::vector<T*> LoadAll(std::string_view folder = "") {
    std::vector<T*> out;
    for (DataAsset* asset : LoadFolder(folder))
      if (auto* typed = dynamic_cast<T*>(asset)) out.push_back(typed);
    return out;
  }
  // Every data asset under resources/<folder>, in the order of their paths.
  const std::vector<DataAsset*>& LoadFolder(std::string_view folder);

  // A sprite over the whole picture (PNG or JPEG) at `path` ("resources/avatars/A.png"), pivot
  // centred, 100 pixels a unit; read on first use and shared. Throws SceneLoadError for a bad
  // path, a missing file or one that is no picture.
  std::shared_ptr<Sprite> LoadSprite(std::string_view path);

  // Lets go of what was built from the file at `path` (a template or data asset), so that the
  // next use reads the file again (a designer edited it). What was built stays alive for the
  // objects that still use it (a running level, persistent objects); only the cache forgets it.
  // False when nothing of that file was loaded.
  bool Forget(std::string_view path);

  bool IsTemplateLoaded(std::string_view path) const;
  size_t TemplateCount() const { return templates_.size(); }
  size_t AssetCount() const { return assets_.size(); }
  // Every data asset loaded so far, in the order of their paths.
  std::vector<DataAsset*> LoadedAssets() const {
    std::vector<DataAsset*> out;
    for (const auto& [path, entry] : assets_)
      if (entry.asset) out.push_back(entry.asset.get());
    return out;
  }

  // For the file readers: the template or data asset at `path`, built from `docs` when it
  // holds the checked file (otherwise read now). Throws SceneLoadError.
  const SceneObject& BuildTemplate(const std::string& path, const DocumentSet* docs);
  DataAsset& BuildAsset(const std::string& path, const DocumentSet* docs);

  // Everything built from the first Transaction until it is committed is forgotten when
  // it ends without Commit, so that a failed load leaves nothing half-built behind.
  class Transaction {
   public:
    explicit Transaction(Resources& resources);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() { committed_ = true; }

   private:
    Resources& resources_;
    bool outer_;
    bool committed_ = false;
  };

 private:
  struct TemplateEntry {
    std::unique_ptr<Scene> scene;  // holds the tree; never loaded
    SceneObject* root = nullptr;   // set once the tree is made (before its settings)
    std::vector<LoadProblem> failure;
  };
  struct AssetEntry {
    std::unique_ptr<DataAsset> asset;
    std::vector<LoadProblem> failure;
  };
  Application& App() const;
  std::string ClassName(const std::type_info& type) const;
  // The checked document at `path`, from `docs` or read into `own`.
  const Document& CheckedDocument(DocumentKind kind, const std::string& path, const DocumentSet*& docs,
                                  DocumentSet& own);
  void Rollback();

  Application* app_ = nullptr;
  std::filesystem::path assetDir_ = "assets";
  std::map<std::string, TemplateEntry, std::less<>> templates_;
  std::map<std::string, AssetEntry, std::less<>> assets_;
  std::map<std::string, std::vector<DataAsset*>, std::less<>> folders_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
  // Forgotten templates and data assets, kept alive for those still using them.
  std::vector<TemplateEntry> retiredTemplates_;
  std::vector<AssetEntry> retiredAssets_;
  // Built since the outermost open transaction began, in order.
  std::vector<std::pair<DocumentKind, std::string>> created_;
  int openTransactions_ = 0;
};

}  // namespace engine
