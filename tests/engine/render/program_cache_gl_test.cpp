// Shader programs kept between runs, through a real GL context on SDL's offscreen driver;
// skipped where none can be made.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/gl_window.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/program_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "tests/support/suite_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

constexpr int kWidth = 180, kHeight = 320;

// The window and its GL context are shared by the whole suite, while the application, scene and
// temporary folder are new for each test. A later run of the program is played by a second
// Renderer given the same cache folder.
class ProgramCacheGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window_ = testing_support::OpenSuiteWindow(kWidth, kHeight, skip_); }
  static void TearDownTestSuite() { testing_support::CloseSuiteWindow(window_); }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no offscreen GL context: " << skip_;
    GLint formats = 0;
    // The function pointer is null where the context lacks the call; formats then stays 0 and the
    // test is skipped. A context may also have the call and still offer no formats.
    if (gl::ProgramBinary) gl::GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this GL context offers no program binaries";
    Input::Of(app).SetScreenSize(kWidth, kHeight);
    // A lit ball, a line (the sprite program) and a rounded panel with text (the UI program).
    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag(std::string(Camera::kMainCameraTag));
    eye.GetTransform().SetPosition({0, 0, -22});
    eye.AddComponent<Camera>().backgroundColor = Color(0, 0, 1, 1);
    auto& ball = scene.CreateObject("Ball").AddComponent<MeshRenderer>();
    ball.shape = MeshShape::Sphere;
    ball.radius = 2.0f;
    ball.color = Color(1, 0.5f, 0, 1);
    auto& line = scene.CreateObject("Line").AddComponent<LineRenderer>();
    line.points = {{-3, -5, 0}, {3, -5, 0}};
    line.width = 0.6f;
    line.color = Color(1, 0, 1, 1);
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& panel = scene.CreateObject("Panel");
    panel.GetTransform().SetParent(&root.GetTransform(), false);
    panel.AddComponent<RectTransform>().sizeDelta = {300, 120};
    panel.GetComponent<RectTransform>()->anchoredPosition = {0, 300};
    panel.AddComponent<Image>().cornerRadius = 40;
    auto& label = panel.AddComponent<TextLabel>();
    label.text = "Level 3";
    label.fontSize = 60;
    label.color = Color(0, 0, 0, 1);
  }

  // The frame drawn by a renderer of its own with these options.
  std::vector<unsigned char> Picture(const RendererOptions& options) {
    // Made anew for each picture and destroyed on return, so no program survives in memory and
    // only the files in the folder can carry over.
    Renderer renderer(window_->IsEs(), options);
    renderer.Draw(app, kWidth, kHeight);
    int w = 0, h = 0;
    return renderer.ReadPixels(w, h);
  }
  RendererOptions Cached(const std::filesystem::path& folder) {
    // The other options keep their defaults, so a cached picture differs from Picture({}) in the
    // folder alone.
    RendererOptions o;
    o.programCache = folder;
    return o;
  }
  // The files in the cache's folder, with their contents.
  static std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    // A folder that was never made counts as empty; directory_iterator would throw on it.
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  static inline std::unique_ptr<GlWindow> window_;
  static inline std::string skip_;
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
  testing_support::TempDir dir;
};

TEST_F(ProgramCacheGlTest, ProgramsStoredByOneRendererDrawTheSamePictureForTheNext) {
  const std::vector<unsigned char> fromSource = Picture({});
  const std::filesystem::path folder = dir.Path() / "prefs.programs";
  // The folder is empty at first, so this renderer builds its programs from source and stores
  // them.
  EXPECT_EQ(Picture(Cached(folder)), fromSource);
  const auto stored = Files(folder);
  ASSERT_EQ(stored.size(), 3u) << "the lit, sprite and UI programs";

  // Each file is loaded, not built and stored again.
  const auto written = std::filesystem::last_write_time(folder / stored.begin()->first);
  EXPECT_EQ(Picture(Cached(folder)), fromSource);
  EXPECT_EQ(Files(folder), stored);
  // Equal contents alone would not prove a load, since a rebuild could write the same bytes; the
  // unchanged write time of the first file does.
  EXPECT_EQ(std::filesystem::last_write_time(folder / stored.begin()->first), written);
}

TEST_F(ProgramCacheGlTest, DamagedFilesAreBuiltFromSourceAndReplaced) {
  const std::filesystem::path folder = dir.Path() / "prefs.programs";
  // One draw gives both the reference picture and the files to damage.
  const std::vector<unsigned char> fromSource = Picture(Cached(folder));
  const auto stored = Files(folder);
  ASSERT_EQ(stored.size(), 3u);
  // Cut short, emptied, the binary's bytes spoiled: each file is damaged another way.
  int which = 0;
  // The map holds copies of the contents, so rewriting the files does not disturb the loop.
  for (const auto& [name, content] : stored) {
    std::string damaged = content;
    if (which == 0) damaged.resize(damaged.size() / 2);
    if (which == 1) damaged.clear();
    // The length stays right and only the last 64 bytes are inverted, so this damage cannot be
    // noticed by size. The file must hold at least 64 bytes for the subtraction below not to wrap.
    if (which == 2)
      for (size_t i = damaged.size() - 64; i < damaged.size(); ++i) damaged[i] = static_cast<char>(~damaged[i]);
    // The temporary stream closes at the end of the statement, so the damage is on disk before the
    // next renderer reads it.
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << damaged;
    ++which;
  }
  EXPECT_EQ(Picture(Cached(folder)), fromSource);
  // Only the number of files is compared: a driver need not give the same binary twice for one
  // program.
  EXPECT_EQ(Files(folder).size(), stored.size());
  // Stored again whole: the next renderer loads them all.
  const auto again = Files(folder);
  EXPECT_EQ(Picture(Cached(folder)), fromSource);
  EXPECT_EQ(Files(folder), again);
}

TEST_F(ProgramCacheGlTest, AFileIsUsedOnlyForTheProgramItWasMadeFrom) {
  const std::filesystem::path folder = dir.Path() / "programs";
  ProgramCache cache(folder);
  const char* vertex = "in vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n";
  const char* red = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
  // Building the shader with a cache stores its program, which gives the single file checked
  // below.
  Shader shader(window_->IsEs(), vertex, red, {"aPosition"}, &cache);
  const auto stored = Files(folder);
  ASSERT_EQ(stored.size(), 1u);
  // The key covers the full source, with the header the shader puts before it. This text must
  // match that header exactly, or the file name compared below comes out different.
  const std::string head = window_->IsEs() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const std::string redKey = ProgramCache::KeyFor(head + vertex, head + red, {"aPosition"});
  ASSERT_EQ(cache.FileFor(redKey).filename().string(), stored.begin()->first);

  // The red program's file under the name of another program (as if their names collided):
  // the other program is not taken from it, and the red one still is.
  const std::string greenKey = ProgramCache::KeyFor(head + vertex, head + "void main() {}\n", {"aPosition"});
  // Now a file does exist under the green key's name, so the refusal below must come from what the
  // file holds, not from its absence.
  std::filesystem::copy_file(cache.FileFor(redKey), cache.FileFor(greenKey));
  const GLuint program = gl::CreateProgram();
  EXPECT_FALSE(cache.Load(program, greenKey));
  // Both sources are the same here and only the attribute name differs, which is enough to make it
  // another program.
  EXPECT_FALSE(cache.Load(program, ProgramCache::KeyFor(head + vertex, head + red, {"aPos"})));
  // The same program object still takes the right binary after two refused loads.
  EXPECT_TRUE(cache.Load(program, redKey));
  gl::DeleteProgram(program);
}

TEST_F(ProgramCacheGlTest, AFolderThatCannotBeMadeMeansNoCacheAndTheSamePicture) {
  // A regular file stands where a parent folder is needed, so creating the cache folder under it
  // must fail.
  std::ofstream(dir.Path() / "file") << "not a folder";
  const std::filesystem::path folder = dir.Path() / "file" / "programs";
  // The failure must not throw or spoil the drawing: the renderer falls back to building from
  // source.
  EXPECT_EQ(Picture(Cached(folder)), Picture({}));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
