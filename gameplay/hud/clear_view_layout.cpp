#include "gameplay/hud/clear_view_layout.h"

#include <cmath>
#include <limits>
#include <optional>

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

namespace {

// How much of `r`, grown by `pad`, lies on the obstacles.
float CoveredArea(const engine::UiRect& r, float pad, const std::vector<engine::UiRect>& obstacles) {
  const engine::UiRect padded = hud::Grown(r, pad);
  float area = 0.0f;
  for (const engine::UiRect& o : obstacles)
    if (hud::Overlap(padded, o)) {
      const float w = std::min(padded.x + padded.width, o.x + o.width) - std::max(padded.x, o.x);
      const float h = std::min(padded.y + padded.height, o.y + o.height) - std::max(padded.y, o.y);
      area += std::max(w * h, 1e-3f);
    }
  return area;
}

}  // namespace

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

std::optional<float> ClearViewLayout::ArrangeGroup(std::vector<Member>& members, size_t begin,
                                                   std::vector<engine::UiRect>& obstacles, float floor) {
  if (begin >= members.size()) return std::nullopt;
  const engine::RectTransform& first = *members[begin].item;
  const float scale = first.ScaleFactor();
  const engine::UiRect screen = first.GetCanvas() ? first.GetCanvas()->ScreenRect() : engine::UiRect{};
  const float pad = margin * scale, gap = groupGap * scale, stride = std::max(step, 1.0f) * scale;
  const float screenTop = screen.y + screen.height;
  // The column of members [begin, end) with its top at `top`, as screen rectangles.
  auto column = [&](size_t end, float top) {
    std::vector<engine::UiRect> rects;
    for (size_t i = begin; i < end; ++i) {
      const engine::UiRect designed = members[i].item->ScreenRect();
      rects.push_back({designed.x, top - designed.height, designed.width, designed.height});
      top -= designed.height + gap;
    }
    return rects;
  };
  // The column's top nearest `wanted`, not below `lowest`; with `freeOnly`, only where nothing is
  // covered, else where the least is.
  auto search = [&](size_t end, float wanted, float lowest, bool freeOnly) {
    std::optional<float> best;
    float bestCovered = std::numeric_limits<float>::max();
    const int tries = static_cast<int>(std::ceil(screen.height / stride)) * 2;
    for (int k = 0; k <= tries && bestCovered > 0.0f; ++k)
      for (const float top : {wanted - k * stride, wanted + k * stride}) {
        if (top > screenTop || top < lowest) continue;
        const std::vector<engine::UiRect> rects = column(end, top);
        if (rects.back().y < floor) continue;
        float covered = 0.0f;
        for (const engine::UiRect& r : rects) covered += CoveredArea(r, pad, obstacles);
        if ((freeOnly && covered > 0.0f) || covered >= bestCovered) continue;
        best = top;
        bestCovered = covered;
        if (covered == 0.0f) break;
      }
    return best;
  };
  auto place = [&](size_t end, float top) {
    const std::vector<engine::UiRect> rects = column(end, top);
    for (size_t i = begin; i < end; ++i) {
      engine::RectTransform& item = *members[i].item;
      item.anchoredPosition.y += (rects[i - begin].y - item.ScreenRect().y) / item.ScaleFactor();
      obstacles.push_back(item.ScreenRect());
    }
    return top;
  };
  float height = 0.0f;
  for (size_t i = begin; i < members.size(); ++i) height += members[i].item->ScreenRect().height + gap;
  height -= gap;
  const float wanted = screen.y + groupHeight * screen.height + height / 2;
  if (const std::optional<float> top = search(members.size(), wanted, screen.y, true))
    return place(members.size(), *top);
  // No place holds the whole column: its first item goes off on its own, above the rest.
  const std::optional<float> restTop = ArrangeGroup(members, begin + 1, obstacles, floor);
  const float h = first.ScreenRect().height;
  std::optional<float> top;
  if (restTop) top = search(begin + 1, *restTop + gap + h, *restTop + gap + h, true);
  if (!top && !restTop) top = search(begin + 1, wanted, screen.y, true);
  // With no room just above the rest, any free place above the flippers beats leaving it out.
  if (!top && restTop) top = search(begin + 1, wanted, screen.y, true);
  if (!top && members[begin].optional) {
    members[begin].item->Owner().SetActive(false);
    return restTop;
  }
  // A required item with no free place above the flippers may go lower, else where the least is covered.
  if (!top) {
    const float flippers = floor;
    floor = screen.y;
    top = search(begin + 1, wanted, screen.y, true);
    if (!top) top = search(begin + 1, wanted, screen.y, false);
    floor = flippers;
  }
  if (!top) return restTop;
  place(begin + 1, *top);
  return restTop && *restTop > *top ? restTop : top;
}

void ClearViewLayout::Arrange() {
  const size_t count = items.size() + optionalItems.size();
  if (designedY.size() != count) return;
  std::vector<engine::UiRect> obstacles = Obstacles();
  auto itemAt = [&](size_t i) { return (i >= items.size() ? optionalItems[i - items.size()] : items[i]).Get(); };
  // The column first, in its own order; an item not listed among the items is none of it.
  std::vector<Member> members;
  std::vector<bool> inGroup(count, false);
  for (const auto& ref : group) {
    engine::RectTransform* item = ref.Get();
    for (size_t i = 0; item && i < count; ++i)
      if (itemAt(i) == item && !inGroup[i]) {
        inGroup[i] = true;
        const bool optional = i >= items.size();
        if (optional)
          item->Owner().SetActive(true);
        else if (!item->Owner().ActiveInHierarchy())
          break;
        item->anchoredPosition.y = designedY[i];
        members.push_back(Member{item, optional});
        break;
      }
  }
  if (!members.empty()) {
    float floor = hud::FlipperLine(App());
    float height = 0.0f;
    for (const Member& m : members) height += m.item->ScreenRect().height + groupGap * m.item->ScaleFactor();
    const engine::RectTransform& first = *members.front().item;
    const engine::UiRect screen = first.GetCanvas() ? first.GetCanvas()->ScreenRect() : engine::UiRect{};
    // A screen too short for the column above the flippers lets it go lower.
    if (floor + height > screen.y + screen.height) floor = screen.y;
    ArrangeGroup(members, 0, obstacles, floor);
  }
  for (size_t i = 0; i < count; ++i) {
    if (inGroup[i]) continue;
    const bool optional = i >= items.size();
    engine::RectTransform* item = itemAt(i);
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
      return CoveredArea(r, pad, obstacles);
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
