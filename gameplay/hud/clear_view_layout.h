#pragma once
// Moves a screen's texts up or down, each as little as it takes, so that none of them covers a
// piece of the level just loaded, nor the visible labels and panels of the level's own canvases
// (its count, a tutorial's panel) and of the lasting canvases drawn under this one. Each item
// keeps its place across; its designed height is where it starts to look from. An item that
// finds no free place anywhere goes where the least of it is covered; an optional item without a
// free place is hidden instead (until the next level finds it room).
//
//   {"type": "ClearViewLayout", "items": [{"ref": "prompt"}], "optionalItems": [{"ref": "hint"}]}
//
// Items are placed in the order of the lists, the optional ones last; each keeps clear of the
// ones placed before it. An item that is hidden when the level loads is left as it is.
//
// A screen of the start scene arranges on every level load (OhcLevelEvents.OnLoad). A level's own
// UI sets arrangeOnAwake: it arranges once, when the level's objects are created, before the
// screens, which then keep clear of it.

#include <vector>

#include "engine/core/component.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_rect.h"

class ClearViewLayout : public engine::Component {
 public:
  std::vector<engine::Ref<engine::RectTransform>> items;
  std::vector<engine::Ref<engine::RectTransform>> optionalItems;
  // Rectangles of this canvas to keep clear of too: the shown children of each (markers).
  std::vector<engine::Ref<engine::RectTransform>> alsoAvoid;
  float margin = 10.0f;         // reference pixels kept free around each item
  float step = 4.0f;            // reference pixels between the heights tried
  bool arrangeOnAwake = false;  // arrange on creation instead of on every level load

  // Places the items against what is on the screen now.
  void Arrange();
  // What the items keep clear of: the level's pieces and the labels named above (pixels).
  std::vector<engine::UiRect> Obstacles() const;

  void Awake() override;
  void OnDestroy() override { disposables.Dispose(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("items", &ClearViewLayout::items)
        .Field("optionalItems", &ClearViewLayout::optionalItems)
        .Field("alsoAvoid", &ClearViewLayout::alsoAvoid)
        .Field("margin", &ClearViewLayout::margin)
        .Field("step", &ClearViewLayout::step)
        .Field("arrangeOnAwake", &ClearViewLayout::arrangeOnAwake)
        .Operation("Arrange", &ClearViewLayout::Arrange);
  }

 private:
  engine::SubscriptionBag disposables;
  std::vector<float> designedY;  // anchoredPosition.y of each item (then optional item) as placed
};
