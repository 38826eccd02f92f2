// Scene files through `pinball validate`: any file named by the build is either reported with
// problems or read, checked and built into a throw-away scene, with every type the game
// registers; a scene found sound then loads and plays a few frames. The scene sits in a folder of its own beside the
// shipped templates and data assets, so that it can use them.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "engine/core/application.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
  fs::path assets;
  std::unique_ptr<engine::Application> app;

  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "pinball-scene-fuzz.XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    assets = pattern;
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Fuzz.json"]})";
    fs::create_directory_symlink(fs::path(PINBALL_ASSET_DIR) / "templates", assets / "templates");
    fs::create_directory_symlink(fs::path(PINBALL_ASSET_DIR) / "resources", assets / "resources");
    engine::ApplicationOptions options;
    options.echoLog = false;
    // One application for every input: the shipped templates and data assets are read once.
    app = std::make_unique<engine::Application>(options);
    app::RegisterGameTypes(engine::TypeRegistry::Of(*app));
  }
  ~Fixture() {
    app.reset();
    std::error_code ec;
    fs::remove_all(assets, ec);
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// What validate calls sound, the game loads: the scene loads in a fresh application (as the
// game would start) and plays a few frames.
void PlaySoundScene(const fs::path& assets) {
  engine::ApplicationOptions options;
  options.echoLog = false;
  engine::Application app(options);
  app::RegisterGameTypes(engine::TypeRegistry::Of(app));
  engine::UseAssetFolder(app, assets);
  bool failed = false;
  auto sub = app.Scenes().SceneLoadFailed().Subscribe([&](const engine::SceneLoadFailedEvent& e) {
    if (e.buildIndex == 0) failed = true;
  });
  app.Scenes().LoadScene(0);
  app.RunFrames(5);
  sub.Dispose();
  if (failed) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheFixture();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& f = TheFixture();
  {
    std::ofstream out(f.assets / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto problems = engine::ValidateBuild(*f.app, f.assets);
  static const bool print = std::getenv("SCENE_FUZZER_PRINT") != nullptr;  // to see why an input is refused
  for (const auto& p : problems) {
    if (p.ToString().empty()) std::abort();  // every problem says what is wrong
    if (print) std::fprintf(stderr, "%s\n", p.ToString().c_str());
  }
  if (problems.empty()) PlaySoundScene(f.assets);
  return 0;
}
