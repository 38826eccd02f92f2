#pragma once
// A sequence: tweens, intervals and callbacks on one timeline, played as one tween.
//
//   auto& seq = tweens.NewSequence();
//   seq.Append(tweens.Fade(group, 0, 0.5f)).AppendInterval(0.2f).Append(tweens.Fade(group, 1, 0.5f));
//   seq.AppendCallback([] { ... }).SetUnscaledTime(true);
//   seq.OnComplete([] { ... });
//
// A tween added to a sequence leaves the running tweens: the sequence's clock (scaled or unscaled,
// its delay and loops) drives it, and its own unscaled-time setting is ignored. The sequence's ease
// is Linear unless set. Callbacks run when the timeline passes them (forward only).

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence();

  // At the end of the timeline.
  Sequence& Append(Tween& tween);
  // At the same start as the last tween appended or joined (the start when there is none).
  Sequence& Join(Tween& tween);
  // At a fixed time from the start.
  Sequence& Insert(float at, Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);

  Sequence& OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
  }
  size_t ItemCount() const { return items_.size(); }

 protected:
  void Render(float eased) override;
  void Rewind() override;

 private:
  struct Item {
    double start = 0.0;
    std::shared_ptr<Tween> tween;  // or
    std::function<void()> callback;
  };
  void Add(double at, Tween& tween);
  void Extend(double end);
  void RenderTime(double time);

  std::vector<Item> items_;
  double lastStart_ = 0.0;
  double now_ = -1.0;  // the timeline's last time; -1 before the start
};

}  // namespace engine
