// UI images with sprites drawn through a real GL context on SDL's offscreen driver (skipped where
// none can be made): the picture lands upright on its rectangle, and a changed sprite is drawn.

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/input/input.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

using testing_support::IgnoreDriverAllocations;

// 2 x 2 texels, top row first: red, green / blue, white.
std::shared_ptr<Sprite> Quadrants() {
  return Sprite::Create(std::make_shared<Texture2D>(
      2, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
}

TEST(SpriteGl, AnImageDrawsItsSpriteUprightAndAChangedSpriteIsDrawn) {
  Application app(testing_support::QuietOptions());
  Input::Of(app).SetScreenSize(540, 960);
  Scene& scene = app.Scenes().CreateScene("Test");
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  SceneObject& pic = scene.CreateObject("Picture");
  pic.GetTransform().SetParent(&root.GetTransform(), false);
  auto& rt = pic.AddComponent<RectTransform>();
  rt.sizeDelta = {200, 200};
  auto& image = pic.AddComponent<Image>();
  image.sprite = Quadrants();

  [[maybe_unused]] IgnoreDriverAllocations ignore;  // (made first, so it outlives the window)
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<Renderer> renderer;
  try {
    WindowOptions o;
    o.visible = false;
    o.vsync = false;
    window = GlWindow::Open(o);
    renderer = std::make_unique<Renderer>(window->IsEs());
  } catch (const RenderError& e) {
    GTEST_SKIP() << "no offscreen GL context: " << e.what();
  }
  ASSERT_TRUE(renderer->Draw(app, 540, 960));
  int w = 0, h = 0;
  std::vector<unsigned char> pixels = renderer->ReadPixels(w, h);
  const UiRect r = rt.ScreenRect();
  auto at = [&](float fx, float fy) {  // fractions of the rectangle, y up
    const int x = static_cast<int>(r.x + r.width * fx), y = static_cast<int>(r.y + r.height * fy);
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(0.2f, 0.8f), (std::array<int, 3>{255, 0, 0})) << "red at the top left";
  EXPECT_EQ(at(0.8f, 0.8f), (std::array<int, 3>{0, 255, 0})) << "green at the top right";
  EXPECT_EQ(at(0.2f, 0.2f), (std::array<int, 3>{0, 0, 255})) << "blue at the bottom left";
  EXPECT_EQ(at(0.8f, 0.2f), (std::array<int, 3>{255, 255, 255})) << "white at the bottom right";

  EXPECT_FALSE(renderer->Draw(app, 540, 960)) << "nothing changed";
  image.sprite = Quadrants();  // the same pixels in another texture
  EXPECT_TRUE(renderer->Draw(app, 540, 960));
  image.sprite = std::make_shared<Sprite>(image.sprite->Texture(), SpriteRect{0, 0, 1, 1});  // the blue texel
  ASSERT_TRUE(renderer->Draw(app, 540, 960));
  pixels = renderer->ReadPixels(w, h);
  // The inner half of the rectangle samples the texel alone (its outer edge blends with the
  // neighbours, as linear filtering does).
  for (const float f : {0.3f, 0.5f}) {
    const auto p = at(f, f);
    EXPECT_LE(p[0], 3);
    EXPECT_LE(p[1], 3);
    EXPECT_GE(p[2], 252);
  }
}

}  // namespace
