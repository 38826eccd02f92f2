/*
 * Makes tweens that read and write a value through a pair of closures, and plays them once per
 * frame. A factory method builds a PropertyTween and hands it to Add, which queues it in added_;
 * AfterLateUpdate moves that queue into running_ and advances what is there. Ending a tween only
 * marks it dead, and the lists drop it in a later step, so a reference handed out stays usable for
 * the rest of the frame.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <exception>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

namespace engine {

namespace {

// A value read when the tween starts and written at every step; values in between are unclamped, so
// overshooting curves overshoot.
template <class V>
class PropertyTween final : public Tween {
 public:
  PropertyTween(float duration, V to, std::function<V()> get, std::function<void(const V&)> set)
      : Tween(duration), to_(to), get_(std::move(get)), set_(std::move(set)) {}

 protected:
  // Runs once, at the first render past the delay; Restart does not run it again, so a replay
  // begins from the same value.
  void OnStart() override { from_ = get_(); }
  // From 2 to 10, an eased progress of 0.25 writes 4, and an overshoot of 1.1 writes 10.8.
  void Render(float eased) override { set_(from_ + (to_ - from_) * eased); }

 private:
  V from_{};
  V to_;
  std::function<V()> get_;
  std::function<void(const V&)> set_;
};

template <class V>
std::shared_ptr<Tween> MakeProperty(float duration, V to, std::function<V()> get, std::function<void(const V&)> set) {
  return std::make_shared<PropertyTween<V>>(duration, to, std::move(get), std::move(set));
}

// Weak pointers have no equality operator, so this compares their control blocks, which also works
// after expiry. Two empty pointers count as equal: rule out unlinked tweens before calling it.
bool SameLife(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

Tweens::Tweens(Application& app) : app_(&app) { app.AddSystem(*this, SystemOrder::Tweens); }

Tweens::~Tweens() { app_->RemoveSystem(*this); }

template <class T>
T& Tweens::Add(std::shared_ptr<T> tween) {
  // Taken before the move, which leaves `tween` null; the object itself stays where it is.
  T& ref = *tween;
  // Queued apart from running_, so a callback that makes a tween during the step cannot reallocate
  // the list being walked.
  added_.push_back(std::move(tween));
  return ref;
}

Tween& Tweens::Fade(UiGroup& group, float to, float duration) {
  UiGroup* g = &group;
  auto tween = MakeProperty<float>(
      duration, to, [g] { return g->alpha; }, [g](const float& v) { g->alpha = v; });
  // The closures hold a raw pointer. The link is checked before each render, so they are not
  // called once the group is destroyed.
  tween->SetLink(group);
  return Add(std::move(tween));
}

Tween& Tweens::Move(Transform& transform, Vec3 to, float duration) {
  Transform* t = &transform;
  auto tween = MakeProperty<Vec3>(
      duration, to, [t] { return t->Position(); }, [t](const Vec3& v) { t->SetPosition(v); });
  tween->SetLink(transform.Owner());
  return Add(std::move(tween));
}

Tween& Tweens::MoveLocal(Transform& transform, Vec3 to, float duration) {
  Transform* t = &transform;
  auto tween = MakeProperty<Vec3>(
      duration, to, [t] { return t->LocalPosition(); }, [t](const Vec3& v) { t->SetLocalPosition(v); });
  tween->SetLink(transform.Owner());
  return Add(std::move(tween));
}

Tween& Tweens::MoveY(Transform& transform, float to, float duration) {
  Transform* t = &transform;
  auto tween = MakeProperty<float>(
      duration, to, [t] { return t->Position().y; },
      [t](const float& y) {
        // Position is read afresh at each step, so x and z changes made elsewhere during the tween
        // survive.
        Vec3 p = t->Position();
        p.y = y;
        t->SetPosition(p);
      });
  tween->SetLink(transform.Owner());
  return Add(std::move(tween));
}

Tween& Tweens::MoveAnchored(RectTransform& rect, Vec2 to, float duration) {
  RectTransform* r = &rect;
  auto tween = MakeProperty<Vec2>(
      duration, to, [r] { return r->anchoredPosition; }, [r](const Vec2& v) { r->anchoredPosition = v; });
  tween->SetLink(rect);
  return Add(std::move(tween));
}

Tween& Tweens::Scale(Transform& transform, Vec3 to, float duration) {
  Transform* t = &transform;
  auto tween = MakeProperty<Vec3>(
      duration, to, [t] { return t->LocalScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); });
  tween->SetLink(transform.Owner());
  return Add(std::move(tween));
}

// Unlike the other factories this sets no link: the tween outlives whatever the setter touches,
// and KillTweensOf misses it, unless the caller adds SetLink.
Tween& Tweens::To(float from, float to, float duration, std::function<void(float)> setter) {
  auto tween = MakeProperty<float>(
      duration, to, [from] { return from; },
      [setter = std::move(setter)](const float& v) {
        if (setter) setter(v);
      });
  return Add(std::move(tween));
}

Sequence& Tweens::NewSequence() { return Add(std::make_shared<Sequence>()); }

int Tweens::KillTweensOf(const Object& object, bool complete) {
  // Fade and MoveAnchored link to a component, the transform tweens to its owner. A scene object
  // therefore also matches by the tokens of its components.
  std::vector<std::weak_ptr<void>> lives{object.LifeToken()};
  if (const auto* so = dynamic_cast<const SceneObject*>(&object))
    for (const auto& c : so->Components()) lives.push_back(c->LifeToken());
  // Collected first and killed afterwards: Kill(true) runs callbacks, and these may add tweens to
  // the lists.
  std::vector<std::shared_ptr<Tween>> matched;
  for (const auto* list : {&running_, &added_})
    for (const auto& t : *list) {
      if (!t->IsActive() || t->parent_ || !t->linked_) continue;
      for (const auto& life : lives)
        if (SameLife(t->link_, life)) {
          matched.push_back(t);
          break;
        }
    }
  for (const auto& t : matched) t->Kill(complete);
  // Counts the matches, even one that an earlier match's callback had already ended.
  return static_cast<int>(matched.size());
}

void Tweens::KillAll(bool complete) {
  std::vector<std::shared_ptr<Tween>> all;
  for (const auto* list : {&running_, &added_})
    for (const auto& t : *list)
      if (t->IsActive() && !t->parent_) all.push_back(t);
  for (const auto& t : all) t->Kill(complete);
}

// Paused tweens and finished ones kept by Complete() count too, since both are still active.
size_t Tweens::ActiveCount() const {
  size_t n = 0;
  for (const auto* list : {&running_, &added_})
    for (const auto& t : *list)
      if (t->IsActive() && !t->parent_) ++n;
  return n;
}

void Tweens::AfterLateUpdate(double) {
  // Tweens that ended (or joined a sequence) are let go here, a frame after their end.
  std::erase_if(running_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->parent_; });
  // Done before the loop, so a tween made earlier in this frame gets its first advance now.
  for (auto& t : added_)
    if (t->IsActive() && !t->parent_) running_.push_back(std::move(t));
  added_.clear();

  const Time& time = app_->GetTime();
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy of the pointer keeps the tween alive while its callbacks run.
    const std::shared_ptr<Tween> tween = running_[i];
    // Checked again because a callback earlier in this loop may have killed the tween or put it in
    // a sequence.
    if (!tween->IsActive() || tween->parent_) continue;
    const double dt = tween->UsesUnscaledTime() ? time.unscaledDeltaTime : time.deltaTime;
    try {
      tween->Advance(dt);
    } catch (...) {
      app_->GetLog().Error("a tween callback failed: " + DescribeException(std::current_exception()));
      // Ended, so that it does not throw again every frame; the remaining tweens still advance.
      tween->dead_ = true;
    }
  }
}

}  // namespace engine
