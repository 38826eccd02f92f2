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
// Items also named in `group` (top to bottom) are kept together as one column, `groupGap` apart
// and in that order, above the flippers' line: the column goes as a whole to the free place
// nearest `groupHeight` (its middle, as a share of the screen's height from the bottom). Only
// where no free place holds it all does it split, its first item first: the rest of the column
// is placed by the same rule, and that item goes as close above it as it finds room (else to its
// nearest free place; an optional one without a free place is hidden).
// The group is placed before the other items.
//
// A screen of the start scene arranges on every level load (OhcLevelEvents.OnLoad). A level's own
// UI sets arrangeOnAwake: it arranges once, when the level's objects are created, before the
// screens, which then keep clear of it.

#include <optional>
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
  // Items kept together as one column, top to bottom (each also listed in items or optionalItems).
  std::vector<engine::Ref<engine::RectTransform>> group;
  float groupGap = 12.0f;       // reference pixels between the column's items
  float groupHeight = 0.62f;    // where the column's middle is wanted, as a share of the screen's height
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
        .Field("group", &ClearViewLayout::group)
        .Field("groupGap", &ClearViewLayout::groupGap)
        .Field("groupHeight", &ClearViewLayout::groupHeight)
        .Field("margin", &ClearViewLayout::margin)
        .Field("step", &ClearViewLayout::step)
        .Field("arrangeOnAwake", &ClearViewLayout::arrangeOnAwake)
        .Operation("Arrange", &ClearViewLayout::Arrange);
  }

 private:
  struct Member {
    engine::RectTransform* item = nullptr;
    bool optional = false;
  };
  // Places members [begin, end) of the column: all together where a free place holds them, else
  // the rest first and the first member on its own above them. Returns the top (pixels) of what it placed.
  std::optional<float> ArrangeGroup(std::vector<Member>& members, size_t begin, std::vector<engine::UiRect>& obstacles,
                                    float floor);
  engine::SubscriptionBag disposables;
  std::vector<float> designedY;  // anchoredPosition.y of each item (then optional item) as placed
};
