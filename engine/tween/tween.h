#pragma once
// One tween: a value driven from its start to its end over a duration, along an easing curve.
// Made by Tweens:
//
//   Tweens::Of(app).Fade(group, 0, 0.25f).SetUnscaledTime(true).OnComplete([] { ... });
//
// It starts at once (after its delay) and runs in the tweens step of the frame.
//
// - The start value is read when the tween starts (after its delay), not when it is made.
// - Time is scaled game time unless SetUnscaledTime(true).
// - Loops: SetLoops(n, type) plays n times (-1: without end); Restart jumps back to the start
//   value each time, Yoyo plays forward then backward. OnComplete runs once, after the last loop.
// - A tween tied to an object (its target's, or SetLink) stops silently, without its completion
//   callback, once that object is destroyed.
// - A Tween& stays valid until the tweens step of the frame after the tween ends (so for the
//   rest of the frame in which it completes or is killed); to keep hold of a tween longer, keep its Handle().
//
// Controls (on tweens and sequences that are not inside a sequence; on those they do nothing):
// - Pause() holds the tween where it is; Play() lets it go on. A paused tween is still active.
// - Restart() plays it again from its beginning: the values it read when it first started, its delay, and a
//   sequence's callbacks, which run again as the timeline passes them. The completion callback may run again
//   at the next end.
// - Complete() brings it to its end at once and runs its completion callback (once), but keeps it: it stays
//   active, finished, until Restart() or Kill(). Kill() ends it for good.
// Re-entrancy, for callbacks that act on their own tween:
// - A tween that is at its end (finished, or inside its completion callback) runs nothing on Complete().
// - When a tween reaches its end by playing, it ends (is let go) after its completion callback, unless that
//   callback restarted it: then it plays on from its beginning in the next tweens step. The callback runs
//   once per end, never from inside itself, so a looping callback makes no recursion and no second tween.
// - Kill() and Kill(true) end the tween before the completion callback runs: a Restart() asked from inside
//   that callback does not bring it back.

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Sequence;
class Tweens;

enum class LoopType { Restart, Yoyo };

}  // namespace engine

ENGINE_ENUM_MEMBERS(engine::LoopType, Restart, Yoyo)

namespace engine {

class TweenHandle;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease);
  Tween& SetUnscaledTime(bool unscaled = true);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& OnComplete(std::function<void()> callback);
  // Called after every change of the value, with the eased progress.
  Tween& OnUpdate(std::function<void(float)> callback);
  // Ties the tween to an object: it stops silently once the object is destroyed.
  Tween& SetLink(const Object& object);

  // Ends the tween. With complete, it jumps to its end value first and runs its completion callback (once, if
  // it has not already run). Does nothing to a tween that has ended.
  void Kill(bool complete = false);
  // See "Controls" above.
  void Pause();
  void Play();
  void Restart();
  void Complete();

  // Neither ended nor killed.
  bool IsActive() const { return !dead_; }
  // At its end (its completion callback has run for this play).
  bool IsComplete() const { return completed_; }
  // Active, not paused and not at its end.
  bool IsPlaying() const { return !dead_ && !paused_ && !completed_; }
  bool IsPaused() const { return paused_; }
  bool HasStarted() const { return started_; }
  Ease GetEase() const { return ease_; }
  bool UsesUnscaledTime() const { return unscaled_; }
  float Duration() const { return duration_; }  // one loop, without the delay
  float Delay() const { return delay_; }
  int Loops() const { return loops_; }
  // Delay plus all loops; infinite with endless loops.
  double FullDuration() const;
  // Seconds since the tween was made (delay included), as it has been played.
  double Elapsed() const { return elapsed_; }

  TweenHandle Handle();

 protected:
  explicit Tween(float duration);
  // Reads the start value.
  virtual void OnStart() {}
  // Shows the value at the eased progress of one loop (0 at the start, 1 at the end; the Back and Elastic
  // curves go beyond in between).
  virtual void Render(float eased) = 0;
  // A Restart loop begins again: shows the start of the loop.
  virtual void Rewind();
  // Whether the tween's target still exists.
  bool TargetAlive() const;

  Ease ease_ = kDefaultEase;

 private:
  friend class Tweens;
  friend class Sequence;
  // Plays forward by dt seconds (top-level tweens).
  void Advance(double dt);
  // Moves to a time (delay included), forward or backward (tweens inside a sequence).
  void Goto(double time);
  void RenderAt(double time);
  void RenderLoop(int loop, double local);
  bool AtEnd(double time) const;
  // Shows the end (an endless tween ends with the loop it is in).
  void JumpToEnd();
  // Marks the end and runs the completion callback (once per end); a top-level tween that reached its end by
  // playing (autoEnd) ends afterwards unless the callback restarted it.
  void RunCompletion(bool autoEnd);

  float duration_;
  float delay_ = 0.0f;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  double elapsed_ = 0.0;
  int renderedLoop_ = -1;  // the loop shown last; -1 before the start
  bool started_ = false;
  bool completed_ = false;
  bool dead_ = false;
  bool linked_ = false;
  bool paused_ = false;
  unsigned plays_ = 0;  // counts restarts, so that a completion callback's restart is seen
  Sequence* parent_ = nullptr;
  std::weak_ptr<void> link_;
  std::function<void()> onComplete_;
  std::function<void(float)> onUpdate_;
};

// A weak hold on a tween: empty once the tween has ended and been let go.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}
  Tween* Get() const;  // null once the tween is no longer active
  bool IsActive() const { return Get() != nullptr; }
  void Kill(bool complete = false) {
    if (Tween* t = Get()) t->Kill(complete);
  }
  void Reset() { tween_.reset(); }

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace engine
