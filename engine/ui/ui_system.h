#pragma once
// The UI system of one application: after input each frame it turns touches into button clicks and carousel
// swipes, and it lists what the UI draws.
//
// Hit testing: a touch goes to the topmost element under it that catches touches (a Button, a ScrollSnap, an Image
// or a TextLabel with raycastTarget on) on an active canvas: canvases with a higher sortingOrder first, then
// later-drawn elements first; an element whose UI groups do not block input is skipped (the touch goes
// through to what is below). The touch then belongs to the nearest Button at or above that element, if any,
// and to the nearest carousel at or above it. Releasing the touch on the same button clicks it when it is
// clickable; a touch that moves horizontally further than kDragStart over a carousel becomes a swipe and
// clicks nothing. A touch that lands on a Joystick (or an element below one) belongs to that joystick alone.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/texture2d.h"
#include "engine/math/color.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Button;
class Canvas;
class Image;
class Joystick;
class RectTransform;
class ScrollSnap;
class SceneObject;
class UiGroup;

struct UiDrawItem {
  enum Kind { Rect, Text };
  Kind kind = Rect;
  UiRect rect;                   // screen pixels
  Color color = Color::White();  // alpha multiplied by the effective group alpha
  float cornerRadius = 0.0f;     // screen pixels
  // Rect: a picture drawn over it (times color), or none; uv: u, v of its top-left and bottom-right
  // corners in the texture (v 0 is the top row).
  std::shared_ptr<const Texture2D> texture;
  float uv[4] = {0, 0, 1, 1};
  std::vector<TextRun> runs;  // Text: sizes and offsets in screen pixels, colours final
  float fontSize = 0.0f;      // Text: screen pixels
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  int sortingOrder = 0;  // of the item's canvas
};

class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Application& app);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& Of(Application& app) { return app.State<UiSystem>(); }
  Application& App() const { return *app_; }

  // Reference pixels a touch may move before it counts as a swipe (scaled by the canvas).
  static constexpr float kDragStart = 12.0f;

  // Everything visible (active, enabled, final alpha above 0), back to front, in screen pixels.
  std::vector<UiDrawItem> BuildDrawList() const;
  // The canvases that draw, in drawing order.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  // Buttons a touch could click now: clickable, and their centre not covered by another element that blocks
  // input. In drawing order.
  std::vector<Ref<Button>> ClickableButtons() const;
  // The element a touch at this screen point lands on (see above), or null.
  SceneObject* HitTest(Vec2 screenPoint) const;
  // Whether a touch at this screen point lands on the UI: an element that catches touches is under it (the
  // same test as for clicks; elements whose groups do not block input let it through).
  bool IsOverUi(Vec2 screenPoint) const;
  // Whether this frame's touch with this finger id is over the UI; false when there is no such touch.
  //   if (touch.phase == TouchPhase::Began && !UiSystem::Of(app).IsPointerOverUi(touch.fingerId)) Aim(touch);
  bool IsPointerOverUi(int fingerId) const;

  void BeginFrame() override;

 private:
  struct Press {
    Ref<Button> button;
    Ref<ScrollSnap> carousel;
    Ref<Joystick> joystick;  // set when the touch began on a joystick, which then owns it alone
    Vec2 start{0.0f};
    Vec2 last{0.0f};
    double startTime = 0.0;
    bool swiping = false;
  };
  void HandleTouches();

  // What the hit test needs of the scenes' UI. It is found again only when the make-up of the
  // scenes changed (Application::HierarchyVersion); the settings that game code writes directly
  // (sortingOrder, raycastTarget, the groups' flags and alpha, the rectangles) are read afresh
  // at every test.
  struct Element {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;       // a canvas here: the element is the whole screen
    const RectTransform* rect = nullptr;  // else its rectangle, if any
    int rectParent = -1;                  // the element whose rectangle holds this one, or -1: the screen
    const Canvas* scaleCanvas = nullptr;  // the nearest canvas at or above
    bool catches = false;                 // an enabled Button, ScrollSnap or Joystick is here
    std::vector<const Image*> images;     // catch touches when enabled with raycastTarget
    std::vector<const TextLabel*> labels;
    std::vector<const UiGroup*> groups;  // here and above, nearest first
    Button* button = nullptr;            // the enabled button here
    Button* nearestButton = nullptr;     // the nearest enabled one at or above, within the canvas
    ScrollSnap* nearestCarousel = nullptr;
    Joystick* nearestJoystick = nullptr;
  };
  struct CanvasEntry {
    Canvas* canvas;
    size_t first, end;  // its elements, parents before children
  };
  struct Layout {
    bool valid = false;
    uint64_t version = 0;
    std::vector<Element> elements;
    std::vector<CanvasEntry> canvases;  // in scene order
  };
  using Rects = std::vector<std::optional<std::optional<UiRect>>>;  // per element, once computed
  const Layout& CurrentLayout() const;
  void BuildLayout() const;
  std::vector<const CanvasEntry*> DrawOrder(const Layout& layout) const;
  const std::optional<UiRect>& RectOf(const Layout& layout, size_t element, Rects& rects) const;
  const Element* HitElement(Vec2 point, Rects& rects) const;
  bool Clickable(const Element& element) const;

  Application* app_;
  mutable Layout layout_;
  std::unordered_map<int, Press> presses_;  // by finger id
};

}  // namespace engine
