#pragma once
// A headless application with a tutorial overlay built on a 540 x 960 screen (canvas scale 1):
//
//   Overlay (OrvTutorialController), stretched over the screen
//     Home       400 x 200 at (70..470, 680..880): the info panel's parent, its pivot where the panel's sits
//       Panel    300 x 150 centred in Home, with Title, Info and the OK button (270, 725)
//     Quit       60 x 60 at the top-right corner (480..540, 900..960)
//     Indicator  40 x 40, inactive
//   Steps        three 100 x 100 targets along the bottom: A (20..120), B (220..320), C (420..520), y 20..120,
//                each with an item and two points above it (A/Info, A/Hand ...)
//
// Touches go through the real input and UI systems.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "kit/kit_types.h"
#include "kit/tutorial/orv_tutorial_controller.h"
#include "kit/tutorial/orv_tutorial_item.h"
#include "kit/tutorial/orv_tutorial_item_identifier.h"
#include "tests/support/test_app.h"

namespace tutorial_test {

using namespace engine;

// The controller with its protected state in reach of the tests.
class TestController : public OrvTutorialController {
 public:
  RectTransform* Target() const { return CurrentItemTarget(); }
};

struct Step {
  SceneObject* target = nullptr;
  OrvTutorialItem* item = nullptr;
  RectTransform* info = nullptr;  // the panel's point
  RectTransform* hand = nullptr;  // the indicator's point
  Vec2 inside{0.0f};
};

class TutorialFixture : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  bool registered = (RegisterUiTypes(TypeRegistry::Of(app)), RegisterKitTypes(TypeRegistry::Of(app)), true);
  Scene& scene = app.Scenes().CreateScene("Tutorial");
  Input& input = Input::Of(app);
  UiSystem& ui = UiSystem::Of(app);

  SceneObject& canvas = MakeCanvas();
  SceneObject& overlay = MakeRect(canvas, "Overlay", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  SceneObject& home = MakeRect(overlay, "Home", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -180}, {400, 200});
  SceneObject& panel = MakeRect(home, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150});
  TextLabel& title = MakeRect(panel, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}).AddComponent<TextLabel>();
  TextLabel& info = MakeRect(panel, "Info", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -80}).AddComponent<TextLabel>();
  Button& ok = MakeRect(panel, "Ok", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {120, 40}).AddComponent<Button>();
  Button& quit = MakeRect(overlay, "Quit", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {60, 60}).AddComponent<Button>();
  SceneObject& indicator = MakeRect(overlay, "Indicator", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {40, 40});
  std::vector<Step> steps = {MakeStep("A", 20), MakeStep("B", 220), MakeStep("C", 420)};

  const Vec2 okAt{270, 725};
  const Vec2 quitAt{510, 930};
  const Vec2 nowhere{270, 400};  // inside no target, no button

  TestController* controller = nullptr;

  TutorialFixture() { indicator.SetActive(false); }

  // Adds the controller with these definitions (one per step unless given), wired to every part.
  TestController& Make(std::vector<OrvTutorialItemDefinition> definitions) {
    overlay.SetActive(false);
    controller = &overlay.AddComponent<TestController>();
    controller->tutorialItemDefinitions = std::move(definitions);
    controller->pnlInfo = panel.GetComponent<RectTransform>();
    controller->btnOk = &ok;
    controller->btnQuit = &quit;
    controller->txtInfo = &info;
    controller->txtTitle = &title;
    controller->indicator = indicator.GetComponent<RectTransform>();
    controller->SetLastInfoText("All done");
    overlay.SetActive(true);  // opens
    return *controller;
  }
  TestController& MakeForSteps() {
    std::vector<OrvTutorialItemDefinition> definitions;
    for (const Step& s : steps) definitions.push_back(Definition(s));
    return Make(std::move(definitions));
  }
  // A definition that names the step's item directly.
  static OrvTutorialItemDefinition Definition(const Step& s, bool autoHandled = true) {
    OrvTutorialItemDefinition d;
    d.id = s.target->Name();
    d.tutorialItem = s.item;
    d.isAutoHandled = autoHandled;
    d.target = s.target->GetComponent<RectTransform>();
    d.pnlInfoPoint = s.info;
    d.indicatorPoint = s.hand;
    return d;
  }

  void Frame() { app.Frame(testing_support::kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A finger down at `from`, up at `to` (after a move there when it differs), and frames for the edges to arrive.
  void Touch(Vec2 from, Vec2 to) {
    const int finger = nextFinger_++;
    input.Push(InputEvent::Down(finger, from));
    Frame();
    if (to != from) {
      input.Push(InputEvent::Move(finger, to));
      Frame();
    }
    input.Push(InputEvent::Up(finger, to));
    Frame();
    Frame();
  }
  void Tap(Vec2 at) { Touch(at, at); }
  void PressOk() { Tap(okAt); }

  bool Closed() const { return !overlay.ActiveSelf(); }
  size_t Errors() { return app.GetLog().Count(LogLevel::Error); }
  std::string LastError() {
    for (auto it = app.GetLog().Entries().rbegin(); it != app.GetLog().Entries().rend(); ++it)
      if (it->level == LogLevel::Error) return it->message;
    return "";
  }
  SceneObject* PanelParent() const { return &panel.GetTransform().Parent()->Owner(); }
  SceneObject* IndicatorParent() const { return &indicator.GetTransform().Parent()->Owner(); }

  SceneObject& MakeCanvas() {
    SceneObject& o = scene.CreateObject("Canvas");
    o.AddComponent<Canvas>();
    return o;
  }
  SceneObject& MakeRect(SceneObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                        Vec2 position, Vec2 size) {
    SceneObject& o = scene.CreateObject(std::move(name), &parent.GetTransform());
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
  }
  Step MakeStep(const std::string& name, float left) {
    Step s;
    s.target = &MakeRect(canvas, name, {0, 0}, {0, 0}, {0, 0}, {left, 20}, {100, 100});
    s.item = &s.target->AddComponent<OrvTutorialItem>();
    s.item->SetText("Step " + name);
    s.info =
        MakeRect(*s.target, "Info", {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 200}, {10, 10}).GetComponent<RectTransform>();
    s.hand =
        MakeRect(*s.target, "Hand", {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 10}, {10, 10}).GetComponent<RectTransform>();
    s.inside = {left + 50, 70};
    return s;
  }

 private:
  int nextFinger_ = 1;
};

}  // namespace tutorial_test
