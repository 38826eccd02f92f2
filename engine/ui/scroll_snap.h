#pragma once
// A horizontal carousel of panels that snaps to one panel at a time. The panels are the children of `content`
// (a child of the carousel, by default centred in it); panel i is placed at x = i * the panel spacing (the
// carousel's own width when panelSpacing is 0), and the content slides so that the current panel sits at the
// carousel's centre. A horizontal swipe that begins over the carousel drags the content and, once released,
// moves to the next or previous panel when it went further than swipeThreshold (or was a quick flick),
// otherwise snaps back. The snap is an ease-out over snapDuration seconds of real time.

#include <vector>

#include "engine/core/component.h"
#include "engine/data/asset_refs.h"

namespace engine {

class RectTransform;

class ScrollSnap : public Component {
 public:
  Ref<RectTransform> content;    // when unset: a child "Content" is found or made
  TemplateRef panelTemplate;     // what AppendPanel() copies
  float panelSpacing = 0.0f;     // reference pixels between panel centres; 0: the carousel's width
  float snapDuration = 0.25f;    // seconds of real time
  float swipeThreshold = 60.0f;  // reference pixels of horizontal movement that turn the page
  // A release faster than this (reference pixels per second) turns the page even when short.
  static constexpr float kFlickSpeed = 1200.0f;

  // Copies a template (or any object) as the last panel and returns the copy.
  SceneObject& AppendPanel(const TemplateRef& templ);
  SceneObject& AppendPanel(const SceneObject& templ);
  SceneObject& AppendPanel();  // from panelTemplate; throws std::logic_error when it is unset

  // The panels in order (destroyed ones drop out at the next frame).
  const std::vector<Ref<SceneObject>>& Panels() const;
  int PanelCount() const { return static_cast<int>(Panels().size()); }
  // The panel the carousel shows or is snapping to; 0 without panels.
  int CurrentIndex() const { return current_; }
  // Snaps (animated) to the panel; the index is clamped to the panels; without panels the carousel
  // stays at 0.
  void GoToPanel(int index);
  // Jumps without animation.
  void SetPanelImmediate(int index);
  void NextPanel() { GoToPanel(current_ + 1); }
  void PreviousPanel() { GoToPanel(current_ - 1); }
  bool IsSnapping() const { return snapping_; }
  bool IsDragging() const { return dragging_; }
  // The content's horizontal scroll in reference pixels (index * spacing when at rest).
  float ScrollPosition() const { return scroll_; }
  float PanelSpacing() const;

  // Called by the UI system for a swipe over the carousel (distances in reference pixels).
  void BeginDrag();
  void Drag(float deltaX);
  void EndDrag(float totalDeltaX, float velocityX);

  void Awake() override;
  void Update() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("content", &ScrollSnap::content)
        .Field("panelTemplate", &ScrollSnap::panelTemplate)
        .Field("panelSpacing", &ScrollSnap::panelSpacing)
        .Field("snapDuration", &ScrollSnap::snapDuration)
        .Field("swipeThreshold", &ScrollSnap::swipeThreshold)
        .Operation("NextPanel", &ScrollSnap::NextPanel)
        .Operation("PreviousPanel", &ScrollSnap::PreviousPanel)
        .Operation("GoToPanel", &ScrollSnap::GoToPanel);
  }

 private:
  RectTransform* FindContent() const;
  RectTransform& Content();
  void CollectPanels() const;
  void PrunePanels() const;
  void LayOut();
  void ApplyScroll();

  mutable std::vector<Ref<SceneObject>> panels_;
  mutable bool collected_ = false;
  int current_ = 0;
  float scroll_ = 0.0f;
  float snapFrom_ = 0.0f;
  float snapTo_ = 0.0f;
  float snapElapsed_ = 0.0f;
  bool snapping_ = false;
  bool dragging_ = false;
};

}  // namespace engine
