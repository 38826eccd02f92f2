#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/ui_group.h"

namespace engine {

namespace {

std::optional<UiRect> ElementRect(const SceneObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->ScreenRect();
  if (const auto* rect = object.GetComponent<RectTransform>()) return rect->ScreenRect();
  return std::nullopt;
}

template <class T>
T* EnabledComponent(const SceneObject& object) {
  for (T* c : object.GetComponents<T>())
    if (c->Enabled()) return c;
  return nullptr;
}

bool CatchesTouches(const SceneObject& object) {
  if (EnabledComponent<Button>(object) || EnabledComponent<ScrollSnap>(object) || EnabledComponent<Joystick>(object))
    return true;
  for (const Image* image : object.GetComponents<Image>())
    if (image->Enabled() && image->raycastTarget) return true;
  for (const TextLabel* label : object.GetComponents<TextLabel>())
    if (label->Enabled() && label->raycastTarget) return true;
  return false;
}

// The active objects drawn by a canvas, parents before children; a nested canvas draws on its own.
void CollectTree(SceneObject& object, bool isRoot, std::vector<SceneObject*>& out) {
  if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
  if (!isRoot && EnabledComponent<Canvas>(object)) return;
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) CollectTree(child->Owner(), false, out);
}

std::vector<SceneObject*> CanvasTree(Canvas& canvas) {
  std::vector<SceneObject*> out;
  CollectTree(canvas.Owner(), true, out);
  return out;
}

template <class T>
T* NearestAbove(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (T* c = EnabledComponent<T>(t->Owner())) return c;
    if (t->Owner().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

float CanvasScale(const SceneObject& object) {
  const Canvas* canvas = object.GetComponentInParent<Canvas>();
  return canvas ? std::max(1e-6f, canvas->ScaleFactor()) : 1.0f;
}

}  // namespace

UiSystem::UiSystem(Application& app) : app_(&app) {
  // The UI turns the frame's touches into clicks, so it needs the input system (which runs first).
  Input::Of(app);
  app.AddSystem(*this, SystemOrder::Ui);
}

UiSystem::~UiSystem() { app_->RemoveSystem(*this); }

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : app_->FindObjectsOfType<Canvas>())
    if (!c->Owner().IsDestroyRequested()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

std::vector<UiDrawItem> UiSystem::BuildDrawList() const {
  std::vector<UiDrawItem> items;
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    const float scale = canvas->ScaleFactor();
    for (SceneObject* object : CanvasTree(*canvas)) {
      const auto rect = ElementRect(*object);
      if (!rect) continue;
      const float alpha = EffectiveAlpha(*object);
      if (alpha <= 0.0f) continue;
      for (const Image* image : object->GetComponents<Image>()) {
        if (!image->Enabled()) continue;
        UiDrawItem item;
        item.kind = UiDrawItem::Rect;
        item.rect = *rect;
        item.color = image->color;
        item.color.a *= alpha;
        if (item.color.a <= 0.0f) continue;
        item.cornerRadius = std::max(0.0f, image->cornerRadius) * scale;
        if (image->sprite) {
          // The sprite's rectangle counts from the bottom-left of its texture; rows are stored top first.
          const Sprite& s = *image->sprite;
          const auto w = static_cast<float>(s.Texture()->Width()), h = static_cast<float>(s.Texture()->Height());
          const SpriteRect& r = s.Rect();
          item.texture = s.Texture();
          item.uv[0] = r.x / w;
          item.uv[1] = (h - r.y - r.height) / h;
          item.uv[2] = (r.x + r.width) / w;
          item.uv[3] = (h - r.y) / h;
          item.cornerRadius = 0.0f;
        }
        item.sortingOrder = canvas->sortingOrder;
        items.push_back(std::move(item));
      }
      for (const TextLabel* label : object->GetComponents<TextLabel>()) {
        if (!label->Enabled()) continue;
        UiDrawItem item;
        item.kind = UiDrawItem::Text;
        item.rect = *rect;
        item.color = label->color;
        item.color.a *= alpha;
        item.runs = ParseRichText(label->text, label->fontSize);
        if (item.runs.empty()) continue;
        for (TextRun& run : item.runs) {
          if (!run.hasColor) run.color = label->color;
          run.color.a *= alpha;
          run.size *= scale;
          run.offsetX *= scale;
        }
        item.fontSize = label->fontSize * scale;
        item.alignment = label->alignment;
        item.bold = label->bold;
        item.sortingOrder = canvas->sortingOrder;
        items.push_back(std::move(item));
      }
    }
  }
  return items;
}

SceneObject* UiSystem::HitTest(Vec2 point) const {
  const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const std::vector<SceneObject*> tree = CanvasTree(**c);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
      SceneObject& object = **it;
      if (!CatchesTouches(object) || !EffectivelyBlocksInput(object)) continue;
      const auto rect = ElementRect(object);
      if (rect && rect->Contains(point)) return &object;
    }
  }
  return nullptr;
}

bool UiSystem::IsOverUi(Vec2 point) const { return HitTest(point) != nullptr; }

bool UiSystem::IsPointerOverUi(int fingerId) const {
  const Touch* touch = Input::Of(*app_).FindTouch(fingerId);
  return touch && IsOverUi(touch->position);
}

std::vector<Ref<Button>> UiSystem::ClickableButtons() const {
  std::vector<Ref<Button>> out;
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    for (SceneObject* object : CanvasTree(*canvas)) {
      Button* button = EnabledComponent<Button>(*object);
      if (!button || !button->IsClickable()) continue;
      const auto rect = ElementRect(*object);
      if (!rect) continue;
      SceneObject* hit = HitTest(rect->Center());
      // A joystick over (or around) the button would take the touch.
      if (hit && !NearestAbove<Joystick>(*hit) && NearestAbove<Button>(*hit) == button)
        out.push_back(Ref<Button>(button));
    }
  }
  return out;
}

void UiSystem::BeginFrame() { HandleTouches(); }

void UiSystem::HandleTouches() {
  const Input& input = Input::Of(*app_);
  const double now = app_->GetTime().unscaledTime;
  for (const Touch& touch : input.Touches()) {
    if (touch.phase == TouchPhase::Began) {
      Press press;
      if (SceneObject* hit = HitTest(touch.position)) {
        if (Joystick* joystick = NearestAbove<Joystick>(*hit)) {
          // The pad owns the touch: no button or carousel around it hears of it.
          press.joystick = Ref<Joystick>(joystick);
          joystick->Press(touch.fingerId, touch.position);
        } else {
          press.button = Ref<Button>(NearestAbove<Button>(*hit));
          press.carousel = Ref<ScrollSnap>(NearestAbove<ScrollSnap>(*hit));
        }
      }
      press.start = press.last = touch.position;
      press.startTime = now;
      presses_[touch.fingerId] = press;
      continue;
    }
    auto found = presses_.find(touch.fingerId);
    if (found == presses_.end()) continue;
    Press& press = found->second;
    if (press.joystick.IsSet()) {
      if (Joystick* joystick = press.joystick.Get()) {
        if (touch.HasEnded())
          joystick->Release(touch.fingerId);
        else
          joystick->Drag(touch.fingerId, touch.position);
      }
      if (touch.HasEnded()) presses_.erase(found);
      continue;
    }
    ScrollSnap* carousel = press.carousel.Get();
    const float scale = carousel ? CanvasScale(carousel->Owner()) : 1.0f;
    if (carousel && !press.swiping && touch.phase != TouchPhase::Canceled) {
      const Vec2 moved = touch.position - press.start;
      if (std::fabs(moved.x) > kDragStart * scale && std::fabs(moved.x) >= std::fabs(moved.y)) {
        press.swiping = true;
        press.button.Reset();
        carousel->BeginDrag();
        press.last = press.start;
      }
    }
    if (press.swiping && carousel) {
      carousel->Drag((touch.position.x - press.last.x) / scale);
    }
    press.last = touch.position;
    if (!touch.HasEnded()) continue;
    if (press.swiping) {
      if (carousel) {
        if (touch.phase == TouchPhase::Canceled) {
          carousel->EndDrag(0.0f, 0.0f);
        } else {
          const float total = (touch.position.x - press.start.x) / scale;
          const double seconds = std::max(1e-3, now - press.startTime);
          carousel->EndDrag(total, static_cast<float>(total / seconds));
        }
      }
    } else if (touch.phase == TouchPhase::Ended) {
      Button* button = press.button.Get();
      if (button && button->IsClickable()) {
        SceneObject* hit = HitTest(touch.position);
        if (hit && NearestAbove<Button>(*hit) == button) app_->Guard(button, [&] { button->Click(); });
      }
    }
    presses_.erase(found);
  }
  // Fingers the input no longer reports hold nothing.
  std::erase_if(presses_, [&](const auto& entry) {
    if (input.FindTouch(entry.first) != nullptr) return false;
    if (Joystick* joystick = entry.second.joystick.Get()) joystick->Release(entry.first);
    return true;
  });
}

}  // namespace engine
