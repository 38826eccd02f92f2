#pragma once
// Singletons that are data assets: settings objects stored with the build rather than
// placed in a scene. Both kinds evaluate their cell once, like the global kind.

#include <memory>
#include <string>
#include <vector>

#include "core/services/orv_singleton_base.h"
#include "engine/data/data_asset.h"
#include "engine/data/resources.h"

template <class TInstance, class TConcrete>
class OrvCustomAssetSingletonBase : public engine::DataAsset, public virtual IOrvInitializable {
 public:
  bool IsInitialized() const override { return isInitialized_; }
  void Initialize() override { SetIsInitialized(true); }

 protected:
  virtual void SetIsInitialized(bool value) { isInitialized_ = value; }

  // Data assets that the singleton had to make itself; they live as long as the application.
  struct MadeAssets {
    std::vector<std::unique_ptr<TConcrete>> assets;
  };
  static TConcrete* MakeAsset() {
    auto& made = engine::Application::Current().template State<MadeAssets>();
    made.assets.push_back(std::make_unique<TConcrete>());
    return made.assets.back().get();
  }

 private:
  bool isInitialized_ = false;
};

// Takes the first data asset of its class that the application has loaded, or makes an
// empty one (not initialised).
template <class TInstance, class TConcrete = TInstance>
class OrvLoadedCustomAssetSingletonBase : public OrvCustomAssetSingletonBase<TInstance, TConcrete> {
  using Base = OrvCustomAssetSingletonBase<TInstance, TConcrete>;

 public:
  static TInstance* Instance() {
    return LazyInstance().Get([] { return OrvAsInstance<TInstance>(CreateNewInstance()); });
  }

 protected:
  static TConcrete* CreateNewInstance() {
    for (engine::DataAsset* asset : engine::Resources::Of(engine::Application::Current()).LoadedAssets())
      if (auto* typed = dynamic_cast<TConcrete*>(asset)) return typed;
    return Base::MakeAsset();
  }
  static OrvLazyCell<TInstance>& LazyInstance() {
    return engine::Application::Current().template State<CellHolder>().cell;
  }

 private:
  struct CellHolder {
    OrvLazyCell<TInstance> cell;
  };
};

// Loads every data asset of its class under a folder of the packaged resources and takes
// the first, or makes a new one and initialises it.
template <class TInstance, class TConcrete = TInstance>
class OrvResourcesCustomAssetSingletonBase : public OrvCustomAssetSingletonBase<TInstance, TConcrete> {
  using Base = OrvCustomAssetSingletonBase<TInstance, TConcrete>;

 public:
  static TInstance* Instance() {
    return LazyInstance().Get([] { return OrvAsInstance<TInstance>(CreateNewInstance()); });
  }

 protected:
  // The folder under the packaged resources to search; empty: all of them. Set it before
  // the first access.
  static const std::string& InstanceLookupPath() { return Lookup().path; }
  static void SetInstanceLookupPath(std::string path) { Lookup().path = std::move(path); }

  static TConcrete* CreateNewInstance() {
    auto found = engine::Resources::Of(engine::Application::Current()).LoadAll<TConcrete>(InstanceLookupPath());
    if (!found.empty()) return found.front();
    TConcrete* made = Base::MakeAsset();
    made->Initialize();
    return made;
  }
  static OrvLazyCell<TInstance>& LazyInstance() {
    return engine::Application::Current().template State<CellHolder>().cell;
  }

 private:
  struct CellHolder {
    OrvLazyCell<TInstance> cell;
  };
  struct LookupState {
    std::string path;
  };
  static LookupState& Lookup() { return engine::Application::Current().template State<LookupState>(); }
};
