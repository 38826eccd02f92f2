/*
 * Writes JSON assets into a temporary directory and checks which instance two kinds of asset
 * singleton hand out. The fixture registers both types and points the application's resources at
 * that directory before a test body runs. The packaged kind searches stored files under its lookup
 * folder, while the loaded kind considers what the newest application has already loaded. Both
 * make an instance when they find none, but only the packaged kind initialises it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/services/orv_asset_singleton_base.h"
#include "engine/data/type_registry.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

namespace {

class Tuning : public OrvResourcesCustomAssetSingletonBase<Tuning> {
 public:
  float gravityScale = 1.0f;
  static void Reflect(engine::TypeBuilder<Tuning>& t) { t.Field("gravityScale", &Tuning::gravityScale); }
  static void LookIn(std::string folder) { SetInstanceLookupPath(std::move(folder)); }
};

class BootSettings : public OrvLoadedCustomAssetSingletonBase<BootSettings> {
 public:
  int startLevel = 0;
  static void Reflect(engine::TypeBuilder<BootSettings>& t) { t.Field("startLevel", &BootSettings::startLevel); }
};

class AssetSingletonTest : public ::testing::Test {
 protected:
  // Declared before the application, so it is destroyed after it and the files outlive their
  // reader.
  testing_support::TempDir dir;
  engine::Application app{testing_support::QuietOptions()};

  AssetSingletonTest() {
    auto& registry = engine::TypeRegistry::Of(app);
    registry.Register<Tuning>("Tuning");
    registry.Register<BootSettings>("BootSettings");
    engine::Resources::Of(app).SetAssetDir(dir.Path());
  }
  void Write(const std::string& path, const std::string& text) {
    // An ofstream does not create missing folders. The temporary stream closes at the end of its
    // statement, so the text is on disk before a lookup.
    std::filesystem::create_directories((dir.Path() / path).parent_path());
    std::ofstream(dir.Path() / path) << text;
  }
};

TEST_F(AssetSingletonTest, PackagedKindTakesTheFirstAssetUnderItsFolder) {
  // Written before a.json, so a result of 2 would mean creation order decided instead of path
  // order.
  Write("resources/tuning/b.json", R"({"type": "Tuning", "gravityScale": 2})");
  Write("resources/tuning/a.json", R"({"type": "Tuning", "gravityScale": 3})");
  // Sorts before "resources/tuning", so a search that ignored the folder would give 4.
  Write("resources/other/c.json", R"({"type": "Tuning", "gravityScale": 4})");
  Tuning::LookIn("tuning");
  Tuning* t = Tuning::Instance();
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->gravityScale, 3.0f);  // paths in order: a before b
  EXPECT_FALSE(t->IsInitialized());        // found, not made: not initialised
  EXPECT_EQ(Tuning::Instance(), t);
}

TEST_F(AssetSingletonTest, PackagedKindMakesAndInitialisesOneWhenNoneIsStored) {
  Tuning* t = Tuning::Instance();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsInitialized());
  EXPECT_FLOAT_EQ(t->gravityScale, 1.0f);
}

TEST_F(AssetSingletonTest, LoadedKindTakesALoadedAssetOrMakesAnUninitialisedOne) {
  Write("resources/boot.json", R"({"type": "BootSettings", "startLevel": 4})");
  engine::Resources::Of(app).Load<BootSettings>("resources/boot.json");
  BootSettings* b = BootSettings::Instance();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->startLevel, 4);

  // Each application has its own type registry, so the type is registered again here.
  engine::Application other(testing_support::QuietOptions());
  engine::TypeRegistry::Of(other).Register<BootSettings>("BootSettings");
  BootSettings* made = BootSettings::Instance();  // the newest application has loaded none
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, b);
  EXPECT_FALSE(made->IsInitialized());
}

}  // namespace
