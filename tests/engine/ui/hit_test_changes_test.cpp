// The hit test keeps what it found of the canvases and their elements until the scenes change:
// canvases and buttons added, removed, activated or deactivated mid-run are seen by the next
// frame's hit test, and settings written directly (sorting orders, raycastTarget, rectangles) at
// once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

class HitTestChanges : public UiFixture {
 public:
  using UiFixture::Frame;
  using UiFixture::MakeButton;
  using UiFixture::MakeRect;
  SceneObject& canvas = MakeCanvas(0, "Canvas");
  int clicks = 0;
  // 100 x 100 at the centre of the screen: (220, 430) to (320, 530).
  Button& button = MakeButton(canvas, "Button", {}, &clicks);
  static constexpr Vec2 kCentre{270, 480};
  static constexpr Vec2 kLeft{100, 480};  // left of the button

  // A canvas drawn over (or under) the first one, with a full-screen image that catches touches.
  SceneObject& Cover(int sortingOrder = 1) {
    SceneObject& cover = MakeCanvas(sortingOrder, "Cover");
    MakeRect(cover, "Veil", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).AddComponent<Image>();
    return cover;
  }
  // A covering canvas, seen by a frame's hit test before the change.
  SceneObject& SeenCover() {
    SceneObject& cover = Cover();
    Frame();
    EXPECT_EQ(HitName(kCentre), "Veil");
    return cover;
  }
  std::string HitName(Vec2 at) {
    SceneObject* hit = ui.HitTest(at);
    return hit ? hit->Name() : "nothing";
  }
  bool ButtonClickable() {
    for (const auto& b : ui.ClickableButtons())
      if (b.Get() == &button) return true;
    return false;
  }
};

struct Case {
  const char* name;
  std::function<void(HitTestChanges&)> change;
  Vec2 at;
  const char* hit;  // what the next frame's hit test finds there
  bool buttonClickable;
};

const Case kCases[] = {
    {"NothingChanged", [](HitTestChanges&) {}, HitTestChanges::kCentre, "Button", true},
    {"CanvasAddedOverIt", [](HitTestChanges& t) { t.Cover(); }, HitTestChanges::kCentre, "Veil", false},
    {"CanvasAddedUnderIt", [](HitTestChanges& t) { t.Cover(-1); }, HitTestChanges::kCentre, "Button", true},
    {"CoveringCanvasDeactivated", [](HitTestChanges& t) { t.SeenCover().SetActive(false); }, HitTestChanges::kCentre,
     "Button", true},
    {"CoveringCanvasDestroyed", [](HitTestChanges& t) { t.SeenCover().Destroy(); }, HitTestChanges::kCentre, "Button",
     true},
    {"CoveringCanvasComponentDisabled",
     [](HitTestChanges& t) { t.SeenCover().GetComponent<Canvas>()->SetEnabled(false); }, HitTestChanges::kCentre,
     "Button", true},
    {"ItsCanvasSortedAboveTheCover",
     [](HitTestChanges& t) {
       t.SeenCover();
       t.canvas.GetComponent<Canvas>()->sortingOrder = 2;
     },
     HitTestChanges::kCentre, "Button", true},
    {"CoverLetsTouchesThrough",
     [](HitTestChanges& t) {
       t.SeenCover().GetTransform().Child(0)->Owner().GetComponent<Image>()->raycastTarget = false;
     },
     HitTestChanges::kCentre, "Button", true},
    {"ButtonObjectDeactivated", [](HitTestChanges& t) { t.button.Owner().SetActive(false); }, HitTestChanges::kCentre,
     "nothing", false},
    {"ButtonObjectReactivated",
     [](HitTestChanges& t) {
       t.button.Owner().SetActive(false);
       t.Frame();
       EXPECT_EQ(t.HitName(HitTestChanges::kCentre), "nothing");
       t.button.Owner().SetActive(true);
     },
     HitTestChanges::kCentre, "Button", true},
    {"ButtonDestroyed", [](HitTestChanges& t) { t.button.Destroy(); }, HitTestChanges::kCentre, "nothing", false},
    {"ButtonDisabled", [](HitTestChanges& t) { t.button.SetEnabled(false); }, HitTestChanges::kCentre, "nothing",
     false},
    {"ButtonAddedBesideIt",
     [](HitTestChanges& t) {
       t.MakeButton(t.canvas, "Second", {.position = {-170, 0}}, &t.clicks);
     },
     HitTestChanges::kLeft, "Second", true},
    {"ButtonAddedToAnImage",
     [](HitTestChanges& t) {
       t.MakeRect(t.canvas, "Picture", {.position = {-170, 0}}).AddComponent<Button>();
     },
     HitTestChanges::kLeft, "Picture", true},
    {"ButtonMovedUnderAnotherObject",
     [](HitTestChanges& t) {
       SceneObject& holder = t.MakeRect(t.canvas, "Holder", {.position = {-170, 0}});
       t.button.Owner().GetTransform().SetParent(&holder.GetTransform(), false);
     },
     HitTestChanges::kLeft, "Button", true},
    {"ButtonRectangleMoved",
     [](HitTestChanges& t) {
       t.button.Owner().GetComponent<RectTransform>()->anchoredPosition = {-170, 0};
     },
     HitTestChanges::kLeft, "Button", true},
};

class HitTestChangesTest : public HitTestChanges, public ::testing::WithParamInterface<Case> {};

TEST_P(HitTestChangesTest, TheNextFramesHitTestSeesTheChange) {
  const Case& c = GetParam();
  // What the hit test finds before: its findings are kept from here on.
  Frame();
  ASSERT_EQ(HitName(kCentre), "Button");
  ASSERT_TRUE(ButtonClickable());

  c.change(*this);
  Frame();
  EXPECT_EQ(HitName(c.at), c.hit);
  EXPECT_EQ(ButtonClickable(), c.buttonClickable);
  // A tap where the hit test points goes where it says.
  const int before = clicks;
  Tap(c.at);
  const bool clicked = clicks > before;
  EXPECT_EQ(clicked, std::string(c.hit) == "Button" || std::string(c.hit) == "Second");
}

INSTANTIATE_TEST_SUITE_P(Changes, HitTestChangesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui_test
