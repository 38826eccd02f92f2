// Drawing through a real GL context on SDL's offscreen driver; skipped where none can be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/gl_window.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_painter.h"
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

struct Rgb {
  int r, g, b;
};

class RenderGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = testing_support::OpenSuiteWindow(kWidth, kHeight, skip_);
    if (window_) renderer_ = std::make_unique<Renderer>(window_->IsEs());
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    testing_support::CloseSuiteWindow(window_);
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no offscreen GL context: " << skip_;
    Input::Of(app).SetScreenSize(kWidth, kHeight);
    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag(std::string(Camera::kMainCameraTag));
    eye.GetTransform().SetPosition({0, 0, -22});
    camera = &eye.AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    camera->backgroundColor = Color(0, 0, 1, 1);
  }
  Rgb PixelAt(float x, float y) {
    int w = 0, h = 0;
    if (pixels.empty()) pixels = renderer_->ReadPixels(w, h);
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const unsigned char* p = &pixels[(static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)) * 4];
    return {p[0], p[1], p[2]};
  }
  MeshRenderer& Ball(Vec3 at, Color color) {
    SceneObject& obj = scene.CreateObject("Ball");
    obj.GetTransform().SetPosition(at);
    auto& r = obj.AddComponent<MeshRenderer>();
    r.shape = MeshShape::Sphere;
    r.radius = 0.3f;
    r.color = color;
    r.unlit = true;
    return r;
  }

  static inline std::unique_ptr<GlWindow> window_;
  static inline std::unique_ptr<Renderer> renderer_;
  static inline std::string skip_;
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
  Camera* camera = nullptr;
  std::vector<unsigned char> pixels;
};

TEST_F(RenderGlTest, AWorldPointIsDrawnOnThePixelTheCameraProjectsItTo) {
  for (const Vec3 at : {Vec3(-3.0f, 5.0f, 0.0f), Vec3(2.5f, -6.0f, 1.0f)}) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
    MeshRenderer& ball = Ball(at, Color(1, 0, 0, 1));
    pixels.clear();
    renderer_->Draw(app, kWidth, kHeight);
    const Vec3 p = camera->WorldToScreenPoint(at);
    ASSERT_GT(p.x, 4);
    ASSERT_LT(p.x, kWidth - 4);
    const Rgb centre = PixelAt(p.x, p.y);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.b, 0);
    // The ball's edge: its radius projected at its depth, in pixels.
    const float radiusPx = camera->WorldToScreenPoint(at + Vec3(0.3f, 0, 0)).x - p.x;
    EXPECT_EQ(PixelAt(p.x + radiusPx * 0.7f, p.y).r, 255);
    EXPECT_EQ(PixelAt(p.x, p.y - radiusPx * 0.7f).r, 255);
    EXPECT_EQ(PixelAt(p.x + radiusPx * 1.4f, p.y).b, 255) << "background beside the ball";
    EXPECT_EQ(PixelAt(p.x, p.y + radiusPx * 1.4f).b, 255) << "background above the ball";
    ball.Owner().Destroy();
    app.FlushDestroyed();
  }
}

TEST_F(RenderGlTest, NearerShapesHideFartherOnesAndLightShadesThem) {
  Ball({0, 0, 2}, Color(1, 0, 0, 1));
  Ball({0, 0, 0}, Color(0, 1, 0, 1));  // in front
  SceneObject& lit = scene.CreateObject("Lit");
  lit.GetTransform().SetPosition({0, 5, 0});
  auto& sphere = lit.AddComponent<MeshRenderer>();
  sphere.shape = MeshShape::Sphere;
  sphere.radius = 1.5f;
  sphere.color = Color(0.8f, 0.8f, 0.8f, 1);
  renderer_->Draw(app, kWidth, kHeight);
  const Rgb front = PixelAt(kWidth / 2.0f, kHeight / 2.0f);
  EXPECT_EQ(front.g, 255);
  EXPECT_EQ(front.r, 0);
  // The light comes from the upper left: that side of the lit sphere is brighter.
  const Vec3 c = camera->WorldToScreenPoint({0, 5, 0});
  const float r = camera->WorldToScreenPoint({1.5f, 5, 0}).x - c.x;
  const Rgb upperLeft = PixelAt(c.x - r * 0.5f, c.y + r * 0.5f), lowerRight = PixelAt(c.x + r * 0.5f, c.y - r * 0.5f);
  EXPECT_GT(upperLeft.r, lowerRight.r + 40);
  EXPECT_EQ(upperLeft.r, upperLeft.b);  // white light keeps the grey grey
}

TEST_F(RenderGlTest, ParticlesAndLinesAreDrawnFacingTheCamera) {
  SceneObject& obj = scene.CreateObject("Sparks");
  obj.GetTransform().SetPosition({0, 0, 0});
  auto& ps = obj.AddComponent<ParticleSystem>();
  ps.Stop();  // the burst it played on creation had the default settings
  ps.speedMin = ps.speedMax = 0.0f;
  ps.size = 2.0f;
  ps.startColor = ps.endColor = Color(1, 1, 0, 1);
  ps.Play();
  renderer_->Draw(app, kWidth, kHeight);
  const Rgb spark = PixelAt(kWidth / 2.0f, kHeight / 2.0f);
  EXPECT_EQ(spark.r, 255);
  EXPECT_EQ(spark.g, 255);
  EXPECT_EQ(spark.b, 0);

  // A band across the screen below the sparks, in the line's colour; nothing beyond its ends.
  auto& line = scene.CreateObject("Line").AddComponent<LineRenderer>();
  line.points = {{-2, -4, 0}, {2, -4, 0}};
  line.width = 0.6f;
  line.color = Color(1, 0, 1, 1);
  pixels.clear();
  renderer_->Draw(app, kWidth, kHeight);
  const Vec3 mid = camera->WorldToScreenPoint({0, -4, 0}), beyond = camera->WorldToScreenPoint({2.5f, -4, 0});
  const Rgb on = PixelAt(mid.x, mid.y);
  EXPECT_EQ(on.r, 255);
  EXPECT_EQ(on.g, 0);
  EXPECT_EQ(on.b, 255);
  EXPECT_EQ(PixelAt(beyond.x, beyond.y).r, 0);
}

TEST_F(RenderGlTest, TheUiIsDrawnOverTheScene) {
  Ball({0, 0, 0}, Color(1, 0, 0, 1));
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();  // 540 x 960 reference pixels on a 180 x 320 screen: a third
  SceneObject& panel = scene.CreateObject("Panel");
  panel.GetTransform().SetParent(&root.GetTransform(), false);
  auto& rt = panel.AddComponent<RectTransform>();
  rt.sizeDelta = {300, 180};
  auto& image = panel.AddComponent<Image>();
  image.color = Color(0, 1, 0, 1);
  image.cornerRadius = 60;
  SceneObject& caption = scene.CreateObject("Caption");
  caption.GetTransform().SetParent(&root.GetTransform(), false);
  caption.AddComponent<RectTransform>().sizeDelta = {540, 120};
  caption.GetComponent<RectTransform>()->anchoredPosition = {0, 300};
  auto& label = caption.AddComponent<TextLabel>();
  label.text = "<b>Level</b> 7";
  label.fontSize = 90;
  label.color = Color(1, 1, 1, 1);
  // A second text of another size: its glyphs are baked while the caption's wait to be drawn.
  SceneObject& note = scene.CreateObject("Note");
  note.GetTransform().SetParent(&root.GetTransform(), false);
  note.AddComponent<RectTransform>().anchoredPosition = {0, -300};
  note.AddComponent<TextLabel>().text = "note";
  note.GetComponent<TextLabel>()->fontSize = 61;

  // A renderer of its own, so that every glyph is baked in this frame.
  Renderer fresh(window_->IsEs());
  fresh.Draw(app, kWidth, kHeight);
  int w = 0, h = 0;
  pixels = fresh.ReadPixels(w, h);
  const UiRect r = rt.ScreenRect();
  ASSERT_NEAR(r.width, 100.0f, 0.5f);
  const Rgb inside = PixelAt(r.Center().x, r.Center().y);  // over the ball
  EXPECT_EQ(inside.g, 255);
  EXPECT_EQ(inside.r, 0);
  const Rgb corner = PixelAt(r.x + 1, r.y + 1);  // rounded off: the background shows
  EXPECT_EQ(corner.b, 255);
  EXPECT_EQ(corner.g, 0);
  // White glyphs inside the caption's rect, and only background around them.
  const UiRect c = caption.GetComponent<RectTransform>()->ScreenRect();
  int white = 0;
  for (int y = static_cast<int>(c.y); y < static_cast<int>(c.y + c.height); ++y)
    for (int x = static_cast<int>(c.x); x < static_cast<int>(c.x + c.width); ++x) {
      const Rgb p = PixelAt(static_cast<float>(x), static_cast<float>(y));
      white += p.r > 200 && p.g > 200 ? 1 : 0;
    }
  EXPECT_GT(white, 60);
  EXPECT_LT(white, static_cast<int>(c.width * c.height / 4));
  // The same frame again, with every atlas made, looks the same.
  fresh.Draw(app, kWidth, kHeight, true);
  pixels = fresh.ReadPixels(w, h);
  int again = 0;
  for (int y = static_cast<int>(c.y); y < static_cast<int>(c.y + c.height); ++y)
    for (int x = static_cast<int>(c.x); x < static_cast<int>(c.x + c.width); ++x) {
      const Rgb p = PixelAt(static_cast<float>(x), static_cast<float>(y));
      again += p.r > 200 && p.g > 200 ? 1 : 0;
    }
  EXPECT_EQ(again, white);
}

TEST_F(RenderGlTest, TextBakedAheadIsDrawnAsTextBakedAtItsFirstFrame) {
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  SceneObject& caption = scene.CreateObject("Caption");
  caption.GetTransform().SetParent(&root.GetTransform(), false);
  caption.AddComponent<RectTransform>().sizeDelta = {170, 120};
  auto& label = caption.AddComponent<TextLabel>();
  // A size and a bold size of their own, a letter outside the common set (Omega) and one the
  // fonts lack (drawn as the replacement mark).
  label.text = "<b>Q</b> \xCE\xA9 \xF0\x9F\x8E\xB1 e";
  label.fontSize = 47;

  const std::vector<BakedAtlas> ahead = BakeAtlasesFor(Fonts::Load({}), UiSystem::Of(app).BuildDrawList());
  ASSERT_EQ(ahead.size(), 2u);
  EXPECT_NE(ahead[0].bold, ahead[1].bold);
  for (const BakedAtlas& a : ahead) {
    EXPECT_EQ(a.pixels, ahead[0].pixels) << "one size, in both faces";
    const bool omega = std::find(a.codepoints.begin(), a.codepoints.end(), 0x3A9u) != a.codepoints.end();
    EXPECT_EQ(omega, !a.bold) << "only the regular face shows the Omega";
    EXPECT_TRUE(a.bitmap.boxes.count('Q'));
    EXPECT_FALSE(a.bitmap.boxes.count(0x1F3B1u));
  }

  std::vector<unsigned char> onFirstUse, bakedAhead;
  int w = 0, h = 0;
  {
    Renderer fresh(window_->IsEs());
    ASSERT_TRUE(fresh.Draw(app, kWidth, kHeight, true));
    onFirstUse = fresh.ReadPixels(w, h);
  }
  {
    Renderer adopting(window_->IsEs());
    adopting.AdoptGlyphAtlases(ahead);
    ASSERT_TRUE(adopting.Draw(app, kWidth, kHeight, true));
    bakedAhead = adopting.ReadPixels(w, h);
  }
  ASSERT_EQ(onFirstUse.size(), bakedAhead.size());
  EXPECT_TRUE(onFirstUse == bakedAhead);
  // The text is there at all: some pixels are not the background.
  size_t lit = 0;
  for (size_t i = 0; i < bakedAhead.size(); i += 4) lit += bakedAhead[i] > 128 ? 1 : 0;
  EXPECT_GT(lit, 50u);
}

TEST_F(RenderGlTest, AStillFrameIsNotDrawnAgain) {
  MeshRenderer& ball = Ball({0, 0, 0}, Color(1, 0, 0, 1));
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight, true));
  EXPECT_FALSE(renderer_->Draw(app, kWidth, kHeight));
  ball.color = Color(0, 1, 0, 1);
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight));
  EXPECT_EQ(PixelAt(kWidth / 2.0f, kHeight / 2.0f).g, 255);
  ball.GetTransform().SetPosition({0.01f, 0, 0});
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight));
  EXPECT_TRUE(renderer_->Draw(app, kWidth / 2, kHeight));  // a new size is a new picture
}

// The window's picture drawn straight into it is the one the image gives when copied in, bands
// beside the screen included; and a still frame is not drawn into it again.
TEST_F(RenderGlTest, DrawingIntoTheWindowGivesThePictureOfTheImageCopiedIn) {
  Ball({-1, 2, 0}, Color(1, 0, 0, 1));
  Ball({0.2f, 2, -0.5f}, Color(0, 1, 0, 0.5f));  // see-through, over the first
  SceneObject& lit = scene.CreateObject("Lit");
  auto& sphere = lit.AddComponent<MeshRenderer>();
  sphere.shape = MeshShape::Sphere;
  sphere.radius = 1.5f;
  sphere.color = Color(0.8f, 0.7f, 0.2f, 1);
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  SceneObject& caption = scene.CreateObject("Caption");
  caption.GetTransform().SetParent(&root.GetTransform(), false);
  caption.AddComponent<RectTransform>().sizeDelta = {540, 120};
  auto& label = caption.AddComponent<TextLabel>();
  label.text = "<b>Level</b> 3";
  label.fontSize = 80;
  caption.AddComponent<Image>().color = Color(1, 1, 1, 0.3f);

  int dw = 0, dh = 0;
  window_->DrawableSize(dw, dh);
  const int x = 12, y = 20, w = dw - 24, h = dh - 40;  // a screen with bands around it
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  Input::Of(app).SetScreenSize(w, h);
  ASSERT_TRUE(renderer_->Draw(app, w, h, true));
  renderer_->Present(dw, dh, x, y);
  const std::vector<unsigned char> copied = renderer_->ReadPresented(dw, dh);
  ASSERT_TRUE(renderer_->DrawToWindow(app, dw, dh, x, y, w, h));  // the window did not hold this frame
  const std::vector<unsigned char> direct = renderer_->ReadPresented(dw, dh);
  ASSERT_EQ(copied.size(), direct.size());
  // Colours worked out at other pixel positions may round a step apart (a software GL
  // interpolates from the framebuffer's origin), never more.
  int largest = 0;
  size_t differing = 0;
  for (size_t i = 0; i < copied.size(); ++i) {
    largest = std::max(largest, std::abs(int(copied[i]) - int(direct[i])));
    differing += copied[i] != direct[i] ? 1 : 0;
  }
  EXPECT_LE(largest, 1);
  EXPECT_LT(differing, copied.size() / 1000);

  EXPECT_FALSE(renderer_->DrawToWindow(app, dw, dh, x, y, w, h)) << "a still frame";
  EXPECT_TRUE(renderer_->DrawToWindow(app, dw, dh, x + 1, y, w, h)) << "the same frame at a new place";
  EXPECT_TRUE(renderer_->DrawToWindow(app, dw, dh, x + 1, y, w, h, true)) << "forced (an exposed window)";
  EXPECT_TRUE(renderer_->Draw(app, w, h)) << "the image did not hold the last frame";
  EXPECT_TRUE(renderer_->DrawToWindow(app, dw, dh, x + 1, y, w, h)) << "nor, after that, the window";
}

TEST_F(RenderGlTest, ACpuMeshIsDrawnOnceForAllItsRenderersRedrawnWhenItChangesAndFreedWhenItGoes) {
  // A square of two triangles wound opposite ways: both sides are drawn.
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 3, 2});
  const size_t before = renderer_->GpuMeshCount();
  std::vector<MeshRenderer*> renderers;
  for (float x : {-2.0f, 2.0f}) {
    SceneObject& obj = scene.CreateObject("Ramp");
    obj.GetTransform().SetPosition({x, 0, 0});
    auto& r = obj.AddComponent<MeshRenderer>();
    r.SetMesh(mesh);
    r.color = Color(1, 0, 0, 1);
    r.unlit = true;
    renderers.push_back(&r);
  }
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight));
  EXPECT_EQ(renderer_->GpuMeshCount(), before + 1);
  auto at = [&](Vec3 world) {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return PixelAt(p.x, p.y);
  };
  for (const Vec3 p : {Vec3(-2.5f, 0.5f, 0), Vec3(-1.5f, -0.5f, 0), Vec3(2.5f, 0.5f, 0), Vec3(1.5f, -0.5f, 0)}) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    EXPECT_EQ(at(p).r, 255);
    EXPECT_EQ(at(p).b, 0);
  }
  EXPECT_FALSE(renderer_->Draw(app, kWidth, kHeight));

  // The same mesh made smaller: a new picture, on the same single GPU copy.
  mesh->SetVertices({{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0.2f, 0.2f, 0}, {-0.2f, 0.2f, 0}});
  EXPECT_TRUE(renderer_->Draw(app, kWidth, kHeight));
  pixels.clear();
  EXPECT_EQ(renderer_->GpuMeshCount(), before + 1);
  EXPECT_EQ(at({-2.6f, 0.6f, 0}).b, 255) << "the old corner shows the background";
  EXPECT_EQ(at({-2, 0, 0}).r, 255);

  // Lit: flat shading by the face's normal, facing the camera.
  renderers[0]->unlit = false;
  renderer_->Draw(app, kWidth, kHeight);
  pixels.clear();
  const Rgb lit = at({-2, 0, 0});
  EXPECT_GT(lit.r, lit.b + 80);
  EXPECT_GT(lit.r, 100);

  // Once no renderer holds the mesh and it is gone, so is its GPU copy.
  for (MeshRenderer* r : renderers) r->Owner().Destroy();
  app.FlushDestroyed();
  mesh.reset();
  renderer_->Draw(app, kWidth, kHeight);
  EXPECT_EQ(renderer_->GpuMeshCount(), before);
}

TEST_F(RenderGlTest, AScreenshotIsAPngOfTheScreensSize) {
  Ball({0, 0, 0}, Color(1, 0, 0, 1));
  renderer_->Draw(app, kWidth, kHeight);
  int w = 0, h = 0;
  const auto image = renderer_->ReadPixels(w, h);
  testing_support::TempDir dir;
  const std::string path = (dir.Path() / "shot.png").string();
  WritePng(path, w, h, image);
  int pw = 0, ph = 0, comp = 0;
  unsigned char* png = stbi_load(path.c_str(), &pw, &ph, &comp, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(pw, kWidth);
  EXPECT_EQ(ph, kHeight);
  // The PNG's first row is the top of the screen: the top-left is background, the centre red.
  EXPECT_EQ(png[2], 255);
  const size_t centre = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
  EXPECT_EQ(png[centre], 255);
  stbi_image_free(png);

  EXPECT_THROW(WritePng((dir.Path() / "no" / "such" / "folder.png").string(), w, h, image), RenderError);
}

}  // namespace
