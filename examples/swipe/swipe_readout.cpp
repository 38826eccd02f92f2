/*
 * Turns detector callbacks into label text and counts. Start subscribes to whichever detectors are
 * set, and the handlers then do the work as swipes arrive. Update covers the case they leave out,
 * a touch beginning on the UI, by polling the input. OnDestroy ends the subscriptions.
 */
#include "examples/swipe/swipe_readout.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/data/enum.h"
#include "engine/input/input.h"

namespace {

// Rounds to whole pixels: (-200.4, -19.6) reads "(-200, -20)".
std::string Pixels(engine::Vec2 v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", v.x, v.y);
  return text;
}

}  // namespace

void SwipeReadout::Start() {
  if (OrvSwipeDirectionDetector* d = directionDetector.Get()) {
    // The handler captures this, so its subscription is kept in a member and must not outlive the
    // component.
    onDirection_ = d->OnSwipe.Add([this](const OrvSwipeData& swipe) {
      // A touch that began on the UI belongs to the UI: the vector detector says which touch that is.
      const OrvSwipeVectorDetector* v = vectorDetector.Get();
      // Leaves before the counter, so an ignored swipe is not counted either.
      if (v && v->IsTouchUI()) return;
      ++directionSwipes_;
      Show(directionLabel, "Direction: " + engine::EnumToString(swipe.Direction));
    });
  }
  if (OrvSwipeVectorDetector* v = vectorDetector.Get()) {
    onStarted_ =
        v->OnSwipeStarted.Add([this](engine::Vec2 start) { Show(statusLabel, "Swipe started at " + Pixels(start)); });
    onVector_ = v->OnSwipe.Add([this](engine::Vec2 vector, float seconds) {
      ++vectorSwipes_;
      char text[96];
      std::snprintf(text, sizeof text, "Vector: %s in %.2f s", Pixels(vector).c_str(), seconds);
      Show(vectorLabel, text);
      Show(statusLabel, "Released: the vector points back to the start");
    });
  }
}

void SwipeReadout::Update() {
  const OrvSwipeVectorDetector* v = vectorDetector.Get();
  const engine::Input& input = engine::Input::Of(App());
  if (!v || input.TouchCount() == 0 || !v->IsTouchUI()) return;
  const engine::Touch& first = input.GetTouch(0);
  // Written only in the frame the touch begins, not on each frame it is held.
  if (first.phase == engine::TouchPhase::Began) Show(statusLabel, "Began on the button: this swipe is ignored");
}

void SwipeReadout::OnDestroy() {
  onDirection_.Dispose();
  onStarted_.Dispose();
  onVector_.Dispose();
}

void SwipeReadout::Show(engine::Ref<engine::TextLabel>& label, const std::string& text) {
  if (engine::TextLabel* l = label.Get()) l->text = text;
}
