// Whether a point or a held finger is over the UI: the click hit test, asked without a click.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

class OverUiTest : public UiFixture {
 protected:
  SceneObject& canvas = MakeCanvas();
  int clicks = 0;
  // 100 x 100 at the centre of the screen: (220, 430) to (320, 530).
  Button& button = MakeButton(canvas, "Button", {}, &clicks);
  // A panel along the bottom: (0, 0) to (540, 100).
  SceneObject& panel = MakeRect(canvas, "Panel", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}});
  Image& panelImage = panel.AddComponent<Image>();
  const Vec2 onButton{270, 480};
  const Vec2 onPanel{270, 50};
  const Vec2 onNothing{270, 800};
};

TEST_F(OverUiTest, APointIsOverUiWhereAClickWouldLand) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<void()> undo;
    Vec2 point;
    bool over;
  };
  auto nothing = [] {};
  const std::vector<Case> cases = {
      {"a button", nothing, nothing, onButton, true},
      {"an image that catches touches", nothing, nothing, onPanel, true},
      {"nothing there", nothing, nothing, onNothing, false},
      {"the canvas itself catches nothing", nothing, nothing, {500, 900}, false},
      {"an image that lets touches through", [&] { panelImage.raycastTarget = false; },
       [&] { panelImage.raycastTarget = true; }, onPanel, false},
      {"a label without raycastTarget",
       [&] {
         panelImage.raycastTarget = false;
         panel.AddComponent<TextLabel>().text = "Hello";
       },
       [&] {
         panelImage.raycastTarget = true;
         panel.GetComponent<TextLabel>()->SetEnabled(false);
       },
       onPanel, false},
      {"a group that does not block input", [&] { panel.AddComponent<UiGroup>().blocksInput = false; },
       [&] { panel.GetComponent<UiGroup>()->SetEnabled(false); }, onPanel, false},
      {"a group above that does not block input", [&] { canvas.AddComponent<UiGroup>().blocksInput = false; },
       [&] { canvas.GetComponent<UiGroup>()->SetEnabled(false); }, onButton, false},
      // Like a click: a button that cannot be clicked still catches the touch.
      {"a button that is not interactable", [&] { button.interactable = false; }, [&] { button.interactable = true; },
       onButton, true},
      {"an inactive button", [&] { button.Owner().SetActive(false); }, [&] { button.Owner().SetActive(true); },
       onButton, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    EXPECT_EQ(ui.IsOverUi(c.point), c.over);
    EXPECT_EQ(ui.IsOverUi(c.point), ui.HitTest(c.point) != nullptr);
    c.undo();
  }
}

TEST_F(OverUiTest, AHeldFingerIsOverUiWhileItsTouchIsOnTheUi) {
  input.Push(InputEvent::Down(7, onButton));
  input.Push(InputEvent::Down(8, onNothing));
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  const int onId = input.GetTouch(0).fingerId, offId = input.GetTouch(1).fingerId;
  EXPECT_TRUE(ui.IsPointerOverUi(onId));
  EXPECT_FALSE(ui.IsPointerOverUi(offId));
  EXPECT_FALSE(ui.IsPointerOverUi(offId + 1));  // no such touch

  // It follows the touch: moved off the button, then onto the panel.
  input.Push(InputEvent::Move(7, onNothing));
  Frame();
  EXPECT_FALSE(ui.IsPointerOverUi(onId));
  input.Push(InputEvent::Move(7, onPanel));
  Frame();
  EXPECT_TRUE(ui.IsPointerOverUi(onId));

  // The frame it ends in still counts; once it is gone, nothing does.
  input.Push(InputEvent::Up(7, onPanel));
  Frame();
  EXPECT_TRUE(ui.IsPointerOverUi(onId));
  Frame();
  EXPECT_FALSE(ui.IsPointerOverUi(onId));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace ui_test
