#pragma once
// Example: shows what the swipe detectors report. The direction detector's last swipe goes to
// directionLabel ("Direction: Up"), the vector detector's to vectorLabel ("Vector: (-200, -20) in
// 0.35 s"); statusLabel says what happened to the last touch, a touch that began on the UI
// included (the detectors ignore it, and so do the labels).
//
//   {"type": "SwipeReadout", "vectorDetector": {"ref": "swipes"}, "directionDetector": {"ref": "swipes"},
//    "directionLabel": {"ref": "direction"}, "vectorLabel": {"ref": "vector"}, "statusLabel": {"ref": "status"}}

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/text_label.h"
#include "kit/input/orv_swipe_direction_detector.h"
#include "kit/input/orv_swipe_vector_detector.h"

class SwipeReadout : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // How many swipes each detector has reported so far.
  int DirectionSwipes() const { return directionSwipes_; }
  int VectorSwipes() const { return vectorSwipes_; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("vectorDetector", &SwipeReadout::vectorDetector)
        .Field("directionDetector", &SwipeReadout::directionDetector)
        .Field("directionLabel", &SwipeReadout::directionLabel)
        .Field("vectorLabel", &SwipeReadout::vectorLabel)
        .Field("statusLabel", &SwipeReadout::statusLabel);
  }

 private:
  void Show(engine::Ref<engine::TextLabel>& label, const std::string& text);

  engine::Ref<OrvSwipeVectorDetector> vectorDetector;
  engine::Ref<OrvSwipeDirectionDetector> directionDetector;
  engine::Ref<engine::TextLabel> directionLabel;
  engine::Ref<engine::TextLabel> vectorLabel;
  engine::Ref<engine::TextLabel> statusLabel;
  engine::Subscription onDirection_, onStarted_, onVector_;
  int directionSwipes_ = 0;
  int vectorSwipes_ = 0;
};
