/*
 * Turns one number, scroll_, into the carousel's position: panel i lies at i times the spacing and
 * the content is shifted by -scroll_. Drag changes scroll_ directly, EndDrag picks a panel and
 * hands it to GoToPanel, and Update eases scroll_ from snapFrom_ to snapTo_ until the snap is
 * done. The panel list is filled once from the content's children, then grown by AppendPanel and
 * pruned at each read through Panels().
 */
#include "engine/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Maps 0..1 onto 0..1, fast at first and slow at the end: t = 0.5 already gives 0.75.
float EaseOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void ScrollSnap::Awake() {
  // The UI system is what calls BeginDrag, Drag and EndDrag; the reference itself is not needed
  // here.
  UiSystem::Of(App());
  Content();
  CollectPanels();
  SetPanelImmediate(current_);
}

// Looks without creating, so the const methods can use it; Content() is the variant that makes the
// object when this returns null.
RectTransform* ScrollSnap::FindContent() const {
  if (RectTransform* c = content.Get()) return c;
  if (Transform* child = Owner().GetTransform().Find("Content"))
    if (auto* rect = child->Owner().GetComponent<RectTransform>()) return rect;
  return nullptr;
}

RectTransform& ScrollSnap::Content() {
  if (RectTransform* c = FindContent()) {
    content = Ref<RectTransform>(c);
    return *c;
  }
  Scene* scene = Owner().GetScene();
  SceneObject& made = scene ? scene->CreateObject("Content", &Owner().GetTransform()) : App().CreateObject("Content");
  if (!scene) made.GetTransform().SetParent(&Owner().GetTransform(), false);
  auto& rect = made.AddComponent<RectTransform>();
  content = Ref<RectTransform>(&rect);
  return rect;
}

void ScrollSnap::CollectPanels() const {
  if (collected_) return;
  // Set before the lookup, so the children are scanned at most once, even when there is no content
  // yet.
  collected_ = true;
  const RectTransform* c = FindContent();
  if (!c) return;
  for (Transform* child : c->Owner().GetTransform().Children()) {
    SceneObject& panel = child->Owner();
    const bool listed =
        std::any_of(panels_.begin(), panels_.end(), [&](const Ref<SceneObject>& p) { return p.Get() == &panel; });
    if (!listed) panels_.push_back(Ref<SceneObject>(&panel));
  }
}

// The panels after a removed one move down an index, and the next LayOut closes the gap.
void ScrollSnap::PrunePanels() const {
  std::erase_if(panels_, [](const Ref<SceneObject>& p) { return !p || p->IsDestroyRequested(); });
}

// The reference is to the live list, which a later call may shorten or AppendPanel may extend, so
// hold no iterators across calls.
const std::vector<Ref<SceneObject>>& ScrollSnap::Panels() const {
  CollectPanels();
  PrunePanels();
  return panels_;
}

SceneObject& ScrollSnap::AppendPanel(const TemplateRef& templ) {
  if (!templ) throw std::invalid_argument("ScrollSnap::AppendPanel: the template is not set");
  return AppendPanel(*templ);
}

SceneObject& ScrollSnap::AppendPanel(const SceneObject& templ) {
  // Must run before the copy becomes a child of the content; a first scan after that would list
  // the copy, and push_back would list it again.
  CollectPanels();
  RectTransform& parent = Content();
  SceneObject& copy = App().Instantiate(templ, &parent.Owner().GetTransform());
  copy.GetOrAddComponent<RectTransform>();
  panels_.push_back(Ref<SceneObject>(&copy));
  LayOut();
  return copy;
}

SceneObject& ScrollSnap::AppendPanel() {
  if (!panelTemplate) throw std::logic_error("ScrollSnap::AppendPanel: panelTemplate is not set");
  return AppendPanel(panelTemplate);
}

// The result is above zero on each path, which EndDrag relies on when it divides by it.
float ScrollSnap::PanelSpacing() const {
  if (panelSpacing > 0.0f) return panelSpacing;
  if (const auto* rect = Owner().GetComponent<RectTransform>()) {
    const float width = rect->Size().x;
    if (width > 0.0f) return width;
  }
  return 100.0f;
}

void ScrollSnap::LayOut() {
  const float spacing = PanelSpacing();
  const auto& panels = Panels();
  for (size_t i = 0; i < panels.size(); ++i)
    if (auto* rect = panels[i]->GetComponent<RectTransform>())
      rect->anchoredPosition.x = static_cast<float>(i) * spacing;
}

void ScrollSnap::ApplyScroll() { Content().anchoredPosition.x = -scroll_; }

void ScrollSnap::GoToPanel(int index) {
  const int count = PanelCount();
  // With no panels the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  current_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
  LayOut();
  // Starting from the present scroll lets a call during a snap or after a drag continue without a
  // jump.
  snapFrom_ = scroll_;
  snapTo_ = static_cast<float>(current_) * PanelSpacing();
  snapElapsed_ = 0.0f;
  dragging_ = false;
  snapping_ = snapDuration > 0.0f && snapFrom_ != snapTo_;
  if (!snapping_) {
    scroll_ = snapTo_;
    ApplyScroll();
  }
}

void ScrollSnap::SetPanelImmediate(int index) {
  const int count = PanelCount();
  current_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
  LayOut();
  snapping_ = false;
  dragging_ = false;
  scroll_ = static_cast<float>(current_) * PanelSpacing();
  ApplyScroll();
}

void ScrollSnap::BeginDrag() {
  dragging_ = true;
  // Drops the running snap for good; EndDrag starts a new one through GoToPanel.
  snapping_ = false;
}

void ScrollSnap::Drag(float deltaX) {
  if (!dragging_) BeginDrag();
  const float spacing = PanelSpacing();
  // With three panels 300 apart, last is 600 and the scroll may range from -150 to 750.
  const float last = static_cast<float>(std::max(0, PanelCount() - 1)) * spacing;
  // The content follows the finger, up to half a panel beyond either end.
  scroll_ = std::clamp(scroll_ - deltaX, -0.5f * spacing, last + 0.5f * spacing);
  ApplyScroll();
}

void ScrollSnap::EndDrag(float totalDeltaX, float velocityX) {
  dragging_ = false;
  const float spacing = PanelSpacing();
  int target = static_cast<int>(std::lround(scroll_ / spacing));
  const bool turn = std::fabs(totalDeltaX) >= swipeThreshold || std::fabs(velocityX) >= kFlickSpeed;
  // A turn that has not yet reached another panel is pushed one on: at spacing 300, panel 1 and
  // scroll 370, a total of -70 rounds to 1 and becomes 2. At scroll 500 rounding already gives 2,
  // so nothing is added. GoToPanel clamps a target beyond either end.
  if (turn && target == current_ && totalDeltaX != 0.0f) target += totalDeltaX < 0.0f ? 1 : -1;
  if (!turn) target = current_;
  GoToPanel(target);
}

void ScrollSnap::Update() {
  // Repeated each frame, even at rest, so a changed width or a removed panel shows up in the
  // positions.
  LayOut();
  if (!snapping_ || dragging_) return;
  snapElapsed_ += static_cast<float>(App().GetTime().unscaledDeltaTime);
  const float t = std::min(1.0f, snapElapsed_ / snapDuration);
  scroll_ = snapFrom_ + (snapTo_ - snapFrom_) * EaseOutQuad(t);
  if (t >= 1.0f) {
    // Assigns the exact end, because GoToPanel compares scroll positions for equality to decide
    // whether a snap is needed.
    scroll_ = snapTo_;
    snapping_ = false;
  }
  ApplyScroll();
}

}  // namespace engine
