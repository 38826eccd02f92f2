// Pictures named in scene files: {"image": "resources/..."} gives a sprite over the whole picture,
// shared by every file that names it; bad paths and files that are no picture are clear problems.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene_object.h"
#include "engine/data/build_list.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_types.h"
#include "tests/support/png_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Gives each test its own asset folder with one real picture and one text file posing as a
// picture. The constructor body can use app and dir because members are initialized before it
// runs.
class SpriteSettingTest : public ::testing::Test {
 protected:
  SpriteSettingTest() {
    RegisterUiTypes(TypeRegistry::Of(app));
    std::filesystem::create_directories(dir.Path() / "scenes");
    std::filesystem::create_directories(dir.Path() / "resources/pics");
    // Binary mode keeps newline translation from altering the PNG bytes. The temporary stream
    // closes at the end of the statement, so the file is complete before anything reads it.
    std::ofstream(dir.Path() / "resources/pics/A.png", std::ios::binary)
        << testing_support::PngBytes(4, 3, [](int, int) {
             return testing_support::Rgba{9, 8, 7, 255};
           });
    // The extension is right and the content wrong, so only a look at the bytes can refuse it.
    std::ofstream(dir.Path() / "resources/pics/Text.png") << "no picture";
  }
  // The argument is pasted in as raw JSON, so a caller can pass an object or, for a bad case, a
  // bare quoted string. Each call overwrites both files, which lets one test write several scenes
  // in turn.
  void WriteScene(const std::string& sprite) {
    std::ofstream(dir.Path() / "scenes/S.json")
        << R"({"objects": [{"name": "One", "components": [{"type": "Image", "sprite": )" << sprite
        << R"(}]}, {"name": "Two", "components": [{"type": "Image", "sprite": )" << sprite << "}]}]}";
    std::ofstream(dir.Path() / "build.json") << R"({"scenes": ["scenes/S.json"]})";
  }

  Application app{testing_support::QuietOptions()};
  testing_support::TempDir dir;
};

TEST_F(SpriteSettingTest, APictureBecomesOneSharedSprite) {
  WriteScene(R"({"image": "resources/pics/A.png"})");
  UseAssetFolder(app, dir.Path());
  app.Scenes().LoadScene("S");
  app.RunFrames(1);
  const auto* one = app.FindObject("One")->GetComponent<Image>();
  const auto* two = app.FindObject("Two")->GetComponent<Image>();
  ASSERT_NE(one->sprite, nullptr);
  // This compares the sprites' identity, not their contents: two objects naming one path must hold
  // the same sprite.
  EXPECT_EQ(one->sprite, two->sprite);
  EXPECT_EQ(one->sprite->Rect(), (SpriteRect{0, 0, 4, 3}));
  // Pixel (3, 2) is the last one in a 4 by 3 picture, and 9 is its first channel.
  EXPECT_EQ(one->sprite->Texture()->PixelAt(3, 2)[0], 9);
  EXPECT_EQ(Resources::Of(app).LoadSprite("resources/pics/A.png"), one->sprite);
}

TEST_F(SpriteSettingTest, BadPicturesAreClearProblems) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"image": "resources/pics/Missing.png"})", "no picture file 'resources/pics/Missing.png'"},
      {R"({"image": "resources/pics/Text.png"})", "is not a PNG or JPEG picture"},
      {R"({"image": "../outside.png"})", "leaves the assets folder"},
      {R"("resources/pics/A.png")", "expected a picture {\"image\""},
  };
  for (const auto& [sprite, message] : cases) {
    SCOPED_TRACE(sprite);
    // A new application for each case keeps the log free of earlier cases, so the first entry
    // belongs to this one.
    Application fresh{testing_support::QuietOptions()};
    RegisterUiTypes(TypeRegistry::Of(fresh));
    WriteScene(sprite);
    UseAssetFolder(fresh, dir.Path());
    fresh.Scenes().LoadScene("S");
    fresh.RunFrames(1);
    // One bad setting refuses the whole scene, not just the component that has it.
    EXPECT_EQ(fresh.FindObject("One"), nullptr) << "a bad scene is not loaded";
    ASSERT_FALSE(fresh.GetLog().Entries().empty());
    const std::string logged = fresh.GetLog().Entries().front().message;
    EXPECT_NE(logged.find(message), std::string::npos) << logged;
    EXPECT_NE(logged.find("scenes/S.json"), std::string::npos) << logged;
  }
}

}  // namespace
