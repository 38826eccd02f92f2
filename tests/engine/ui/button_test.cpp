#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

class ButtonTest : public UiFixture {
 protected:
  SceneObject& canvas = MakeCanvas();
  int clicks = 0;
  // 100 x 100 at the centre of the screen: (220, 430) to (320, 530).
  Button& button = MakeButton(canvas, "Button", {}, &clicks);
  const Vec2 inside{270, 480};
  const Vec2 outside{50, 50};
};

TEST_F(ButtonTest, PressAndReleaseInsideClicksOnce) {
  Tap(inside);
  EXPECT_EQ(clicks, 1);
  Tap(outside);
  Touch(inside, outside);  // pressed on it, released elsewhere
  Touch(outside, inside);  // pressed elsewhere, released on it
  EXPECT_EQ(clicks, 1);
  Touch(inside, {300, 500});  // moving within the button still clicks
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, NoClickWhenNotClickable) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<void()> undo;
  };
  UiGroup& group = canvas.AddComponent<UiGroup>();
  const std::vector<Case> cases = {
      {"button not interactable", [&] { button.interactable = false; }, [&] { button.interactable = true; }},
      {"group not interactable", [&] { group.interactable = false; }, [&] { group.interactable = true; }},
      {"group fully transparent", [&] { group.alpha = 0; }, [&] { group.alpha = 1; }},
      {"object inactive", [&] { button.Owner().SetActive(false); }, [&] { button.Owner().SetActive(true); }},
      {"button disabled", [&] { button.SetEnabled(false); }, [&] { button.SetEnabled(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    EXPECT_FALSE(button.IsClickable());
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    c.undo();
    EXPECT_TRUE(button.IsClickable());
  }
  Tap(inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TopmostElementThatBlocksInputTakesTheTouch) {
  int laterClicks = 0, upperCanvasClicks = 0;
  // A later sibling draws above the first button.
  Button& later =
      MakeButton(canvas, "Later", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {100, 100}}, &laterClicks);
  Tap({300, 480});  // where both are
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(laterClicks, 1);
  Tap({240, 480});  // only the first
  EXPECT_EQ(clicks, 1);

  // A canvas with a higher order is above, even though it comes later in the scene... and a lower one below,
  // whatever its place.
  SceneObject& top = MakeCanvas(5, "Top");
  MakeButton(top, "Cover", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {260, 1000}}, &upperCanvasClicks);
  SceneObject& low = MakeCanvas(-1, "Low");
  int lowClicks = 0;
  MakeButton(low, "Under", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &lowClicks);
  Tap({240, 480});
  EXPECT_EQ(upperCanvasClicks, 1);
  EXPECT_EQ(clicks, 1);
  Tap({350, 480});
  EXPECT_EQ(laterClicks, 2);
  Tap({500, 100});  // nothing on the higher canvases here
  EXPECT_EQ(lowClicks, 1);

  // A panel image (no button) above swallows touches; a see-through group lets them pass.
  SceneObject& blocker = MakeRect(top, "Blocker", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  blocker.AddComponent<Image>();
  Tap({350, 480});
  EXPECT_EQ(laterClicks, 2);
  blocker.AddComponent<UiGroup>().blocksInput = false;
  Tap({350, 480});
  EXPECT_EQ(laterClicks, 3);
  (void)later;
}

TEST_F(ButtonTest, TouchOnALabelInsideTheButtonClicksIt) {
  SceneObject& label = MakeRect(button.Owner(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  label.AddComponent<TextLabel>().raycastTarget = true;
  label.AddComponent<Image>();
  Tap(inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickFiresWiredEventAndListenersWhateverTheState) {
  std::vector<std::string> calls;
  button.onClick.AddListener([&] { calls.push_back("event"); });
  int second = button.AddClickListener([&] { calls.push_back("second"); });
  button.AddClickListener([&] {
    calls.push_back("adder");
    button.AddClickListener([&] { calls.push_back("added"); });  // from the next click on
    button.RemoveClickListener(second);                          // still runs this time
  });
  button.interactable = false;
  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"event", "second", "adder"}));
  EXPECT_EQ(clicks, 1);
  calls.clear();
  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"event", "adder", "added"}));
}

TEST_F(ButtonTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  button.AddClickListener([] { throw std::runtime_error("handler broke"); });
  int after = 0;
  button.AddClickListener([&] { ++after; });
  button.Click();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error, "handler broke"), 1u);
}

TEST_F(ButtonTest, ClickableButtonsListsWhatATouchCouldClick) {
  int other = 0;
  Button& covered = MakeButton(canvas, "Covered", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}}, &other);
  Button& offButton = MakeButton(canvas, "Off", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}}, &other);
  offButton.interactable = false;
  MakeRect(canvas, "Cover", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {150, 150}}).AddComponent<Image>();
  const auto list = ui.ClickableButtons();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Get(), &button);
  (void)covered;
}

}  // namespace
}  // namespace ui_test
