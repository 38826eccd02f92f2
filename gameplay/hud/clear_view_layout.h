#pragma once
// Moves a screen's texts up or down, each as little as it takes, so that none of them covers a
// piece of the level just loaded, nor the visible labels and panels of the level's own canvases
// (its count, a tutorial's panel) and of the lasting canvases drawn under this one. Each item keeps its place across;
// its designed height is where it starts to look from. An item that finds no free place anywhere stays at its designed
// place.
//
//   {"type": "ClearViewLayout", "items": [{"ref": "prompt"}, {"ref": "badge"}], "margin": 10}
//
// Items are placed in the order of the list; later ones also keep clear of the earlier ones.

#include <vector>

#include "engine/core/component.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_rect.h"

class ClearViewLayout : public engine::Component {
 public:
  std::vector<engine::Ref<engine::RectTransform>> items;
  std::vector<engine::Ref<engine::RectTransform>> optionalItems;
  float margin = 10.0f;  // reference pixels kept free around each item
  float step = 4.0f;     // reference pixels between the heights tried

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
        .Field("margin", &ClearViewLayout::margin)
        .Field("step", &ClearViewLayout::step)
        .Operation("Arrange", &ClearViewLayout::Arrange);
  }

 private:
  engine::SubscriptionBag disposables;
  std::vector<float> designedY;  // anchoredPosition.y of each item (then optional item) as placed
};
