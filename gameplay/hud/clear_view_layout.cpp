#include "gameplay/hud/clear_view_layout.h"

#include <cmath>
#include <limits>

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_group.h"
#include "gameplay/hud/piece_rects.h"
#include "level/events/ohc_level_events.h"

void ClearViewLayout::Awake() {
  designedY.clear();
  for (const auto* list : {&items, &optionalItems})
    for (const auto& item : *list) designedY.push_back(item ? item.Get()->anchoredPosition.y : 0.0f);
  if (arrangeOnAwake) {
    Arrange();
    return;
  }
  disposables.Add(
      OrvMessageBus::OnEvent<OhcLevelEvents::OnLoad>().Subscribe([this](const OhcLevelEvents::OnLoad&) { Arrange(); }));
}

std::vector<engine::UiRect> ClearViewLayout::Obstacles() const {
  std::vector<engine::UiRect> out = hud::PieceScreenRects(App());
  const engine::Canvas* own = Owner().GetComponentInParent<engine::Canvas>();
  const engine::Vec2 screen =
      engine::Camera::Main(App()) ? engine::Camera::Main(App())->ScreenSize() : engine::Vec2(540.0f, 960.0f);
  // The level's own UI, and the game's lasting UI drawn under this screen (an end screen that is
  // still fading out above it is none of the level's).
  auto otherLabel = [&](const engine::Component& c) {
    const engine::Canvas* canvas = c.Owner().GetComponentInParent<engine::Canvas>();
    if (!canvas || canvas == own || engine::EffectiveAlpha(c.Owner()) <= 0.0f) return false;
    return !canvas->Owner().IsPersistent() || !own || canvas->sortingOrder < own->sortingOrder;
  };
  auto add = [&](const engine::Component& c) {
    if (const auto* rect = c.Owner().GetComponent<engine::RectTransform>()) {
      const engine::UiRect r = rect->ScreenRect();
      if (r.width * r.height < hud::kBackgroundShare * screen.x * screen.y) out.push_back(r);
    }
  };
  for (const auto& layer : alsoAvoid)
    if (const engine::RectTransform* r = layer.Get())
      for (const engine::Transform* child : r->Owner().GetTransform().Children())
        if (child->Owner().ActiveInHierarchy())
          if (const auto* rect = child->Owner().GetComponent<engine::RectTransform>())
            out.push_back(rect->ScreenRect());
  for (const engine::TextLabel* label : App().FindObjectsOfType<engine::TextLabel>())
    if (!label->Text().empty() && otherLabel(*label)) add(*label);
  for (const engine::Image* image : App().FindObjectsOfType<engine::Image>())
    if (image->color.a > 0.0f && otherLabel(*image)) add(*image);
  return out;
}

void ClearViewLayout::Arrange() {
  const size_t count = items.size() + optionalItems.size();
  if (designedY.size() != count) return;
  std::vector<engine::UiRect> obstacles = Obstacles();
  for (size_t i = 0; i < count; ++i) {
    const bool optional = i >= items.size();
    engine::RectTransform* item = (optional ? optionalItems[i - items.size()] : items[i]).Get();
    if (!item) continue;
    // Optional items are shown again to look for room; an item something else hid stays out.
    if (optional)
      item->Owner().SetActive(true);
    else if (!item->Owner().ActiveInHierarchy())
      continue;
    item->anchoredPosition.y = designedY[i];
    const float scale = item->ScaleFactor();
    const engine::UiRect screen = item->GetCanvas() ? item->GetCanvas()->ScreenRect() : engine::UiRect{};
    const engine::UiRect designed = item->ScreenRect();
    const float pad = margin * scale, stride = std::max(step, 1.0f) * scale;
    // How much of the item, with its margin, lies on something; -1 off the screen.
    auto covered = [&](float dy) {
      const engine::UiRect r{designed.x, designed.y + dy, designed.width, designed.height};
      if (r.y < screen.y || r.y + r.height > screen.y + screen.height) return -1.0f;
      const engine::UiRect padded = hud::Grown(r, pad);
      float area = 0.0f;
      for (const engine::UiRect& o : obstacles)
        if (hud::Overlap(padded, o)) {
          const float w = std::min(padded.x + padded.width, o.x + o.width) - std::max(padded.x, o.x);
          const float h = std::min(padded.y + padded.height, o.y + o.height) - std::max(padded.y, o.y);
          area += std::max(w * h, 1e-3f);
        }
      return area;
    };
    // The nearest free height, trying below before above at equal distance; without one, the
    // height where the least is covered.
    const int tries = static_cast<int>(std::ceil(screen.height / stride));
    float best = 0.0f, bestCovered = std::numeric_limits<float>::max();
    for (int k = 0; k <= tries && bestCovered > 0.0f; ++k) {
      for (const float d : {-static_cast<float>(k) * stride, static_cast<float>(k) * stride}) {
        const float c = covered(d);
        if (c >= 0.0f && c < bestCovered) {
          best = d;
          bestCovered = c;
          if (c == 0.0f) break;
        }
      }
    }
    if (optional && bestCovered > 0.0f) {
      item->Owner().SetActive(false);
      continue;
    }
    item->anchoredPosition.y = designedY[i] + best / scale;
    obstacles.push_back(item->ScreenRect());
  }
}
