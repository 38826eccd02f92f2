#pragma once
// A headless application with one scene, a screen of 540 x 960 pixels and helpers to build canvases and
// rectangles and to touch the screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "tests/support/test_app.h"

namespace ui_test {

using namespace engine;
using testing_support::kFrame;

struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f};
  Vec2 size{100.0f, 100.0f};
};

class UiFixture : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  // Registered, so that copies of UI objects keep their UI components.
  bool registered = (RegisterUiTypes(TypeRegistry::Of(app)), true);
  Scene& scene = app.Scenes().CreateScene("Ui");
  Input& input = Input::Of(app);
  UiSystem& ui = UiSystem::Of(app);

  SceneObject& MakeCanvas(int sortingOrder = 0, std::string name = "Canvas") {
    SceneObject& o = scene.CreateObject(std::move(name));
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
  }

  SceneObject& MakeRect(SceneObject& parent, std::string name, const RectLayout& layout = {}) {
    SceneObject& o = scene.CreateObject(std::move(name), &parent.GetTransform());
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = layout.anchorMin;
    r.anchorMax = layout.anchorMax;
    r.pivot = layout.pivot;
    r.anchoredPosition = layout.position;
    r.sizeDelta = layout.size;
    return o;
  }

  // A button with a click counter.
  Button& MakeButton(SceneObject& parent, std::string name, const RectLayout& layout, int* clicks) {
    Button& b = MakeRect(parent, std::move(name), layout).AddComponent<Button>();
    b.AddClickListener([clicks] { ++*clicks; });
    return b;
  }

  void Frame() { app.Frame(kFrame); }

  // A finger down at `from`, a frame, then up at `to`, and frames for the edges to arrive.
  void Touch(Vec2 from, Vec2 to, int finger = 1) {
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
};

}  // namespace ui_test
