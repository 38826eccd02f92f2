#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// Frame times add up in doubles while durations are floats: a tween whose time is within this of its end has
// reached it.
constexpr double kEndSlack = 1e-6;
}  // namespace

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void(float)> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::SetLink(const Object& object) {
  link_ = object.LifeToken();
  linked_ = true;
  return *this;
}

double Tween::FullDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
}

TweenHandle Tween::Handle() { return TweenHandle(weak_from_this()); }

bool Tween::TargetAlive() const { return !linked_ || !link_.expired(); }

bool Tween::AtEnd(double time) const { return loops_ >= 0 && time >= FullDuration() - kEndSlack; }

void Tween::Rewind() { RenderLoop(renderedLoop_ < 0 ? 0 : renderedLoop_, 0.0); }

void Tween::RenderLoop(int loop, double local) {
  float t = duration_ > 0.0f ? static_cast<float>(local / duration_) : 1.0f;
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
  const float eased = Evaluate(ease_, t);
  Render(eased);
  if (onUpdate_) {
    const auto update = onUpdate_;
    update(eased);
  }
}

void Tween::RenderAt(double time) {
  if (time < delay_) {
    if (started_) RenderLoop(0, 0.0);  // played back to before its start
    renderedLoop_ = started_ ? 0 : -1;
    return;
  }
  if (!started_) {
    started_ = true;
    OnStart();
  }
  int loop = 0;
  double local = 0.0;
  if (AtEnd(time)) {
    loop = loops_ - 1;
    local = duration_;
  } else if (duration_ > 0.0f) {
    const double t = time - delay_;
    loop = static_cast<int>(std::floor(t / duration_));
    local = t - static_cast<double>(loop) * duration_;
  }
  if (renderedLoop_ >= 0 && loop > renderedLoop_) {
    // Finish the loop that was playing, then start the new one where a loop starts.
    RenderLoop(renderedLoop_, duration_);
    renderedLoop_ = loop;
    if (loopType_ == LoopType::Restart) Rewind();
  }
  renderedLoop_ = loop;
  RenderLoop(loop, local);
}

void Tween::RunCompletion(bool autoEnd) {
  if (completed_) return;
  completed_ = true;
  const unsigned play = plays_;
  if (onComplete_) {
    const auto callback = onComplete_;  // the callback may set another
    callback();
  }
  if (autoEnd && !parent_ && plays_ == play) dead_ = true;
}

void Tween::Advance(double dt) {
  if (dead_) return;
  if (!TargetAlive()) {
    dead_ = true;
    return;
  }
  if (paused_ || completed_) return;  // a finished tween kept by Complete() waits for Restart or Kill
  elapsed_ += std::max(0.0, dt);
  RenderAt(elapsed_);
  if (!dead_ && AtEnd(elapsed_)) RunCompletion(true);
}

void Tween::Goto(double time) {
  if (dead_) return;
  if (!TargetAlive()) {
    dead_ = true;
    return;
  }
  elapsed_ = time;
  RenderAt(time);
  if (AtEnd(time)) {
    RunCompletion(false);
  } else {
    completed_ = false;
  }
}

void Tween::JumpToEnd() {
  const int loopsToEnd = loops_ >= 0 ? loops_ : std::max(1, renderedLoop_ + 1);
  elapsed_ = static_cast<double>(delay_) + static_cast<double>(duration_) * loopsToEnd;
  const int loops = loops_;
  loops_ = loopsToEnd;  // an endless tween ends with the loop it is in
  RenderAt(elapsed_);
  loops_ = loops;
}

void Tween::Kill(bool complete) {
  if (dead_) return;
  if (complete && TargetAlive()) {
    if (!completed_) JumpToEnd();
    dead_ = true;
    if (!completed_) {
      completed_ = true;
      if (onComplete_) {
        const auto callback = onComplete_;
        callback();
      }
    }
    return;
  }
  dead_ = true;
}

void Tween::Pause() {
  if (!dead_ && !parent_) paused_ = true;
}

void Tween::Play() {
  if (!dead_ && !parent_) paused_ = false;
}

void Tween::Complete() {
  if (dead_ || parent_ || completed_) return;
  if (!TargetAlive()) {
    dead_ = true;
    return;
  }
  JumpToEnd();
  if (dead_) return;  // a sequence's callback on the way killed it
  RunCompletion(false);
}

void Tween::Restart() {
  if (dead_ || parent_) return;
  if (!TargetAlive()) {
    dead_ = true;
    return;
  }
  ++plays_;
  paused_ = false;
  completed_ = false;
  elapsed_ = 0.0;
  if (started_) {
    renderedLoop_ = 0;
    Rewind();  // back to the start values (a sequence: every tween, and its callbacks pass again)
  }
}

Tween* TweenHandle::Get() const {
  const auto tween = tween_.lock();
  return tween && tween->IsActive() ? tween.get() : nullptr;
}

}  // namespace engine
