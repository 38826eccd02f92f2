#pragma once
// The boot scene loader's settings: a data asset singleton with nothing of its own yet; the
// level load service's BootSceneLoaderConfiguration() is its hook.

#include "core/services/orv_asset_singleton_base.h"

class OhcBootSceneLoader : public OrvLoadedCustomAssetSingletonBase<OhcBootSceneLoader> {};
