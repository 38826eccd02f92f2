/*
 * Plays tweens and callbacks placed on one timeline, itself a tween whose duration grows as items
 * are added. Render turns eased progress into a time, and RenderTime moves from now_ to it,
 * driving the tweens it touches. Items stay in the order they were added, not sorted by start.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

Sequence::Sequence() : Tween(0.0f) { ease_ = Ease::Linear; }

// All checks come before any change, so a throw leaves both tweens as they were.
void Sequence::Add(double at, Tween& tween) {
  if (&tween == this) throw std::logic_error("a sequence cannot hold itself");
  if (tween.parent_) throw std::logic_error("the tween is already in a sequence");
  if (tween.HasStarted() || !tween.IsActive())
    throw std::logic_error("only a tween that has not started can join a sequence");
  if (!std::isfinite(tween.FullDuration())) throw std::logic_error("a tween with endless loops cannot join a sequence");
  if (HasStarted()) throw std::logic_error("a sequence that has started takes no more tweens");
  tween.parent_ = this;
  items_.push_back({at, tween.shared_from_this(), {}});
  Extend(at + tween.FullDuration());
}

// Only lengthens: an item that ends earlier leaves the duration alone.
void Sequence::Extend(double end) { duration_ = std::max(duration_, static_cast<float>(end)); }

Sequence& Sequence::Append(Tween& tween) {
  // Read before Add, which moves the end.
  const double at = duration_;
  Add(at, tween);
  lastStart_ = at;
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  Add(lastStart_, tween);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
  const double start = std::max(0.0f, at);
  Add(start, tween);
  lastStart_ = start;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Extend(static_cast<double>(duration_) + std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  items_.push_back({duration_, nullptr, std::move(callback)});
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  const double start = std::max(0.0f, at);
  items_.push_back({start, nullptr, std::move(callback)});
  Extend(start);
  return *this;
}

void Sequence::Render(float eased) { RenderTime(static_cast<double>(eased) * duration_); }

void Sequence::Rewind() {
  RenderTime(0.0);
  // Callbacks need a start after the previous time, so one at 0 would not run again from 0.
  now_ = -1.0;  // the next loop passes its callbacks at the start again
}

void Sequence::RenderTime(double time) {
  const double prev = now_;
  now_ = time;
  if (time >= prev) {
    // IsActive is checked on each step, as a callback may end the sequence.
    for (size_t i = 0; i < items_.size() && IsActive(); ++i) {
      const Item& item = items_[i];
      if (!item.tween) {
        if (item.start > prev && item.start <= time && item.callback) {
          // Copied because the callback may add another to this sequence, and growing items_ would
          // invalidate item.
          const auto callback = item.callback;
          callback();
        }
        continue;
      }
      const double full = item.tween->FullDuration();
      // Includes tweens that ended within the step: for one spanning 1 to 2, going from 1.9 to 2.3
      // clamps 1.3 to 1 and shows its end.
      if (item.start <= time && item.start + full >= prev) item.tween->Goto(std::clamp(time - item.start, 0.0, full));
    }
  } else {
    // Played backward (a Yoyo loop, a rewind): the tweens go back in reverse order, so the earliest one shows
    // last; callbacks run only forward.
    for (size_t i = items_.size(); i-- > 0;) {
      const Item& item = items_[i];
      // Tweens not yet started are left alone, so rewinding does not start them.
      if (!item.tween || !item.tween->HasStarted()) continue;
      const double full = item.tween->FullDuration();
      if (item.start <= prev && item.start + full >= time) item.tween->Goto(std::clamp(time - item.start, 0.0, full));
    }
  }
}

}  // namespace engine
