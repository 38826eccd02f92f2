#pragma once
// The tween system of one application: makes tweens and plays them in the tweens step of the frame (after the
// LateUpdate hooks), tweens made during that step from the next frame on.
//
//   auto& tweens = engine::Tweens::Of(app);
//   tweens.Fade(group, 1.0f, 0.25f).SetUnscaledTime(true).OnComplete([&] { group.blocksInput = true; });
//   tweens.Move(ball.GetTransform(), {0, 2, 0}, 0.5f).SetEase(engine::Ease::OutBack);
//   tweens.To(0.0f, 100.0f, 1.0f, [&](float v) { score.SetText(std::to_string(int(v))); });

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/math/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;
class UiGroup;
class RectTransform;

class Tweens final : public EngineSystem {
 public:
  explicit Tweens(Application& app);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  static Tweens& Of(Application& app) { return app.State<Tweens>(); }
  Application& App() const { return *app_; }

  // The group's alpha to `to`.
  Tween& Fade(UiGroup& group, float to, float duration);
  // World position, local position, world height only, and a UI rectangle's anchoredPosition.
  Tween& Move(Transform& transform, Vec3 to, float duration);
  Tween& MoveLocal(Transform& transform, Vec3 to, float duration);
  Tween& MoveY(Transform& transform, float to, float duration);
  Tween& MoveAnchored(RectTransform& rect, Vec2 to, float duration);
  Tween& Scale(Transform& transform, Vec3 to, float duration);
  // A value from `from` to `to`, handed to `setter` at every step.
  Tween& To(float from, float to, float duration, std::function<void(float)> setter);
  Sequence& NewSequence();

  // Kills the tweens tied to the object.
  int KillTweensOf(const Object& object, bool complete = false);
  void KillAll(bool complete = false);
  // Running tweens (not counting those inside sequences).
  size_t ActiveCount() const;

  void AfterLateUpdate(double dt) override;

 private:
  template <class T>
  T& Add(std::shared_ptr<T> tween);

  Application* app_;
  std::vector<std::shared_ptr<Tween>> running_;
  std::vector<std::shared_ptr<Tween>> added_;  // made since the last step
};

}  // namespace engine
