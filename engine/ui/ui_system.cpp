/*
 * Flattens each canvas's objects into a cached list of elements that hit tests walk from the last
 * drawn to the first, and routes touches by what they find. BeginFrame runs HandleTouches, which
 * keeps one Press per finger from the touch's start to its end and drives a joystick, a carousel
 * or a button from it. The cache is rebuilt when the application's hierarchy version moves on.
 * BuildDrawList shares the canvas order but walks the objects afresh.
 */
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

// A canvas takes precedence over a RectTransform on the same object; an object with neither has no
// rectangle and is not drawn.
std::optional<UiRect> ElementRect(const SceneObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->ScreenRect();
  if (const auto* rect = object.GetComponent<RectTransform>()) return rect->ScreenRect();
  return std::nullopt;
}

// Looks past disabled components, so a disabled one listed first does not hide an enabled one of
// the same type.
template <class T>
T* EnabledComponent(const SceneObject& object) {
  for (T* c : object.GetComponents<T>())
    if (c->Enabled()) return c;
  return nullptr;
}

// The active objects drawn by a canvas, parents before children; a nested canvas draws on its own.
void CollectTree(SceneObject& object, bool isRoot, std::vector<SceneObject*>& out) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
  // isRoot exempts the canvas being listed. A disabled nested canvas does not cut the walk, so its
  // objects are listed with the outer canvas.
  if (!isRoot && EnabledComponent<Canvas>(object)) return;
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) CollectTree(child->Owner(), false, out);
}

std::vector<SceneObject*> CanvasTree(Canvas& canvas) {
  std::vector<SceneObject*> out;
  CollectTree(canvas.Owner(), true, out);
  return out;
}

// Callers divide by the result, hence the small lower bound; without a canvas, screen and
// reference pixels are the same.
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

// ---- the layout the hit test reads ----------------------------------------------------------

void UiSystem::BuildLayout() const {
  Layout& l = layout_;
  l.valid = true;
  l.version = app_->HierarchyVersion();
  l.elements.clear();
  l.canvases.clear();
  std::unordered_map<const SceneObject*, int> indexOf;
  for (Canvas* canvas : app_->FindObjectsOfType<Canvas>()) {
    if (canvas->Owner().IsDestroyRequested()) continue;
    const size_t first = l.elements.size();
    // Emptied for each canvas, so a parent is found only within the same tree and a nested
    // canvas's object counts as a root.
    indexOf.clear();
    for (SceneObject* object : CanvasTree(*canvas)) {
      Element e;
      e.object = object;
      e.canvas = object->GetComponent<Canvas>();
      e.rect = object->GetComponent<RectTransform>();
      e.catches = EnabledComponent<Button>(*object) || EnabledComponent<ScrollSnap>(*object) ||
                  EnabledComponent<Joystick>(*object);
      // Disabled images, labels and groups are listed too, because their enabled state is read at
      // each test.
      for (const Image* image : object->GetComponents<Image>()) e.images.push_back(image);
      for (const TextLabel* label : object->GetComponents<TextLabel>()) e.labels.push_back(label);
      for (const UiGroup* g : object->GetComponents<UiGroup>()) e.groups.push_back(g);
      e.button = EnabledComponent<Button>(*object);
      Button* const button = e.button;
      ScrollSnap* const carousel = EnabledComponent<ScrollSnap>(*object);
      Joystick* const joystick = EnabledComponent<Joystick>(*object);
      const Transform* parentTransform = object->GetTransform().Parent();
      // Parents come before children in the tree, so a parent in this canvas already has its
      // index.
      const auto parent = parentTransform ? indexOf.find(&parentTransform->Owner()) : indexOf.end();
      if (parent == indexOf.end()) {
        // The canvas's own object: what lies above it only adds its groups.
        e.scaleCanvas = e.canvas;
        // Groups above a nested canvas still count, which matches the full walk of EffectiveAlpha.
        for (const Transform* t = parentTransform; t; t = t->Parent())
          for (const UiGroup* g : t->Owner().GetComponents<UiGroup>()) e.groups.push_back(g);
        e.nearestButton = button;
        e.nearestCarousel = carousel;
        e.nearestJoystick = joystick;
      } else {
        const int p = parent->second;
        // This reference into the vector is good only until the push_back below, which may move
        // the elements.
        const Element& up = l.elements[first + static_cast<size_t>(p)];
        e.scaleCanvas = e.canvas ? e.canvas : up.scaleCanvas;
        // A parent with a canvas means the screen, a parent with a rectangle is used itself, and
        // any other passes on its own rectParent. The stored index counts over all canvases: with
        // first = 10 and p = 2 it is 12.
        e.rectParent = up.canvas ? -1 : up.rect ? static_cast<int>(first) + p : up.rectParent;
        e.groups.insert(e.groups.end(), up.groups.begin(), up.groups.end());
        // The search for the nearest one stops at an object that carries a canvas.
        e.nearestButton = button ? button : e.canvas ? nullptr : up.nearestButton;
        e.nearestCarousel = carousel ? carousel : e.canvas ? nullptr : up.nearestCarousel;
        e.nearestJoystick = joystick ? joystick : e.canvas ? nullptr : up.nearestJoystick;
      }
      indexOf[object] = static_cast<int>(l.elements.size() - first);
      l.elements.push_back(std::move(e));
    }
    l.canvases.push_back(CanvasEntry{canvas, first, l.elements.size()});
  }
}

const UiSystem::Layout& UiSystem::CurrentLayout() const {
  // The elements hold raw pointers, so each use goes through this check before reading them.
  if (!layout_.valid || layout_.version != app_->HierarchyVersion()) BuildLayout();
  return layout_;
}

std::vector<const UiSystem::CanvasEntry*> UiSystem::DrawOrder(const Layout& layout) const {
  std::vector<const CanvasEntry*> order;
  for (const CanvasEntry& c : layout.canvases) order.push_back(&c);
  // Stable, so canvases with equal sortingOrder keep the order in which they were found.
  std::stable_sort(order.begin(), order.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
    return a->canvas->sortingOrder < b->canvas->sortingOrder;
  });
  return order;
}

// The outer optional says whether the rectangle was computed, the inner one whether the element
// has any. Rects must serve one layout only, and only while the rectangles stay put.
const std::optional<UiRect>& UiSystem::RectOf(const Layout& layout, size_t index, Rects& rects) const {
  if (rects.size() != layout.elements.size()) rects.assign(layout.elements.size(), std::nullopt);
  if (rects[index]) return *rects[index];
  const Element& e = layout.elements[index];
  std::optional<UiRect> rect;
  if (e.canvas) {
    rect = e.canvas->ScreenRect();
  } else if (e.rect) {
    // As RectTransform::ScreenRect, with the parent's rectangle and the canvas already known.
    const Input& input = Input::Of(*app_);
    const UiRect screen{0.0f, 0.0f, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
    // The dereference holds because rectParent is set only to an element that has a RectTransform
    // and no canvas. The recursion does not resize rects, so references into it stay good.
    const UiRect parent = e.rectParent < 0 ? screen : *RectOf(layout, static_cast<size_t>(e.rectParent), rects);
    rect = e.rect->ScreenRectWithin(parent, e.scaleCanvas ? e.scaleCanvas->ScaleFactor() : 1.0f);
  }
  rects[index] = rect;
  return *rects[index];
}

// The returned pointer leads into the cached layout and lasts until the next rebuild.
const UiSystem::Element* UiSystem::HitElement(Vec2 point, Rects& rects) const {
  const Layout& layout = CurrentLayout();
  const std::vector<const CanvasEntry*> order = DrawOrder(layout);
  for (auto c = order.rbegin(); c != order.rend(); ++c) {
    // Counts down without letting the unsigned index pass below zero: first = 4 and end = 7 visit
    // 6, 5, 4. Children are therefore tried before their parents.
    for (size_t i = (*c)->end; i-- > (*c)->first;) {
      const Element& e = layout.elements[i];
      bool catches = e.catches;
      for (size_t k = 0; !catches && k < e.images.size(); ++k)
        catches = e.images[k]->Enabled() && e.images[k]->raycastTarget;
      for (size_t k = 0; !catches && k < e.labels.size(); ++k)
        catches = e.labels[k]->Enabled() && e.labels[k]->raycastTarget;
      if (!catches) continue;
      bool blocks = true;
      for (const UiGroup* g : e.groups)
        if (g->Enabled()) blocks = blocks && g->blocksInput;
      if (!blocks) continue;
      // Left until last, so rectangles are worked out only for elements that could take the touch.
      const std::optional<UiRect>& rect = RectOf(layout, i, rects);
      if (rect && rect->Contains(point)) return &e;
    }
  }
  return nullptr;
}

bool UiSystem::Clickable(const Element& e) const {
  // As Button::IsClickable, with the groups already known.
  const Button& button = *e.button;
  if (!button.IsActiveAndEnabled() || !button.interactable) return false;
  bool interactable = true;
  float alpha = 1.0f;
  for (const UiGroup* g : e.groups) {
    if (!g->Enabled()) continue;
    interactable = interactable && g->interactable;
    alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
  }
  // One group at alpha 0 makes the product 0. HitElement ignores alpha, so such a button can still
  // be hit although it cannot be clicked.
  return interactable && alpha > 0.0f;
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> canvases;
  for (const CanvasEntry* c : DrawOrder(CurrentLayout())) canvases.push_back(c->canvas);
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
      // Images go in before labels, so an object's text lies over its own pictures.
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
          // Flips from bottom-up to top-down: in a texture 256 high, a sprite at y = 64 with
          // height 32 gets v from 160/256 = 0.625 to 192/256 = 0.75.
          item.uv[1] = (h - r.y - r.height) / h;
          item.uv[2] = (r.x + r.width) / w;
          item.uv[3] = (h - r.y) / h;
          // Overrides the radius set above: an image with a sprite is drawn with square corners.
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
        // Parsed in reference pixels; the loop below brings each run's size and offset to screen
        // pixels.
        item.runs = ParseRichText(label->text, label->fontSize);
        if (item.runs.empty()) continue;
        for (TextRun& run : item.runs) {
          // Takes the label's own colour rather than item.color, which already contains the group
          // alpha and would have it applied twice.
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
  Rects rects;
  const Element* hit = HitElement(point, rects);
  return hit ? hit->object : nullptr;
}

bool UiSystem::IsOverUi(Vec2 point) const { return HitTest(point) != nullptr; }

bool UiSystem::IsPointerOverUi(int fingerId) const {
  const Touch* touch = Input::Of(*app_).FindTouch(fingerId);
  return touch && IsOverUi(touch->position);
}

std::vector<Ref<Button>> UiSystem::ClickableButtons() const {
  std::vector<Ref<Button>> out;
  const Layout& layout = CurrentLayout();
  Rects rects;
  for (const CanvasEntry* canvas : DrawOrder(layout)) {
    for (size_t i = canvas->first; i < canvas->end; ++i) {
      const Element& e = layout.elements[i];
      if (!e.button || !Clickable(e)) continue;
      const std::optional<UiRect>& rect = RectOf(layout, i, rects);
      if (!rect) continue;
      // Tests the centre only. A child image in front still counts as the button when its nearest
      // button is this one. Sharing rects between the tests avoids computing the same rectangles
      // again.
      const Element* hit = HitElement(rect->Center(), rects);
      // A joystick over (or around) the button would take the touch.
      if (hit && !hit->nearestJoystick && hit->nearestButton == e.button) out.push_back(Ref<Button>(e.button));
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
      Rects rects;
      if (const Element* hit = HitElement(touch.position, rects)) {
        if (Joystick* joystick = hit->nearestJoystick) {
          // The pad owns the touch: no button or carousel around it hears of it.
          press.joystick = Ref<Joystick>(joystick);
          joystick->Press(touch.fingerId, touch.position);
        } else {
          press.button = Ref<Button>(hit->nearestButton);
          press.carousel = Ref<ScrollSnap>(hit->nearestCarousel);
        }
      }
      press.start = press.last = touch.position;
      press.startTime = now;
      // Replaces whatever an earlier touch with the same finger id left behind.
      presses_[touch.fingerId] = press;
      continue;
    }
    auto found = presses_.find(touch.fingerId);
    // A touch whose start was not recorded here is ignored until it ends.
    if (found == presses_.end()) continue;
    Press& press = found->second;
    // IsSet rather than Get: a press that began on a joystick stays in this branch even when Get()
    // returns null, so it cannot turn into a click or swipe.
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
    // Touches are in screen pixels and the carousel works in reference pixels, so distances are
    // divided by this scale.
    const float scale = carousel ? CanvasScale(carousel->Owner()) : 1.0f;
    if (carousel && !press.swiping && touch.phase != TouchPhase::Canceled) {
      const Vec2 moved = touch.position - press.start;
      // At scale 2 the limit is 24 screen pixels: 30 across and 10 up starts a swipe, 30 across
      // and 40 up does not. Once swiping, the direction is no longer checked.
      if (std::fabs(moved.x) > kDragStart * scale && std::fabs(moved.x) >= std::fabs(moved.y)) {
        press.swiping = true;
        press.button.Reset();
        carousel->BeginDrag();
        // Rewinds to the start so the first Drag covers the whole distance moved; otherwise the
        // content would lag behind the finger by what was moved before the swipe began.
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
          // Zero travel and speed stay below a positive swipeThreshold, so the carousel returns to
          // its current panel.
          carousel->EndDrag(0.0f, 0.0f);
        } else {
          const float total = (touch.position.x - press.start.x) / scale;
          // The floor of a millisecond avoids dividing by zero when start and end share a time. A
          // total of -50 in 0.04 s gives -1250, fast enough for a flick although short of the
          // default swipeThreshold of 60.
          const double seconds = std::max(1e-3, now - press.startTime);
          carousel->EndDrag(total, static_cast<float>(total / seconds));
        }
      }
    } else if (touch.phase == TouchPhase::Ended) {
      Button* button = press.button.Get();
      if (button && button->IsClickable()) {
        // Tested again at the release point with fresh rectangles, as the finger may have slid off
        // or the layout may have moved since the press.
        Rects rects;
        const Element* hit = HitElement(touch.position, rects);
        if (hit && hit->nearestButton == button) app_->Guard(button, [&] { button->Click(); });
      }
    }
    presses_.erase(found);
  }
  // Fingers the input no longer reports hold nothing.
  std::erase_if(presses_, [&](const auto& entry) {
    if (input.FindTouch(entry.first) != nullptr) return false;
    // A finger that vanished without an ending phase never reached the release above, so its
    // joystick is let go here.
    if (Joystick* joystick = entry.second.joystick.Get()) joystick->Release(entry.first);
    return true;
  });
}

}  // namespace engine
