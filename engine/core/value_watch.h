#pragma once
// Per-frame watches of a value: the value is read from its target once per frame (in the value-watch
// step, after the tweens have written), and each change is reported.
//
//   engine::Subscription watch = engine::ObserveEveryValueChanged<float>(
//       group, [&group] { return group.alpha; }, [this](const float& a) { Owner().SetActive(a > 0); });
//
// - The current value is reported at once, inside the call; after that, each frame whose value differs
//   (operator!=) from the last one reported.
// - A watch belongs to nobody but its subscription: it runs while the object that asked for it is inactive
//   or disabled. It ends when its subscription is disposed, or when its target object is destroyed; then the
//   on-completed handler runs (once, not on disposal).
// - A watch made during the step is first checked in the next frame's step; one disposed during the step is
//   not checked again.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/reactive/subscription.h"

namespace engine {

class ValueWatches final : public EngineSystem {
 public:
  explicit ValueWatches(Application& app);
  ~ValueWatches() override;
  ValueWatches(const ValueWatches&) = delete;
  ValueWatches& operator=(const ValueWatches&) = delete;

  static ValueWatches& Of(Application& app) { return app.State<ValueWatches>(); }

  // Calls `check` once per frame while `target` lives; `onTargetGone` once the target has been destroyed.
  [[nodiscard]] Subscription Add(const Object& target, std::function<void()> check,
                                 std::function<void()> onTargetGone = {});
  // Watches still running.
  size_t Count() const;

  void AfterLateUpdate(double dt) override;

 private:
  struct Entry {
    std::weak_ptr<void> target;
    std::function<void()> check;
    std::function<void()> onTargetGone;
    bool alive = true;
  };
  Application* app_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

template <class T>
[[nodiscard]] Subscription ObserveEveryValueChanged(Application& app, const Object& target, std::function<T()> read,
                                                    std::function<void(const T&)> onValue,
                                                    std::function<void()> onCompleted = {}) {
  auto last = std::make_shared<T>(read());
  onValue(*last);
  return ValueWatches::Of(app).Add(
      target,
      [last, read = std::move(read), onValue = std::move(onValue)] {
        T now = read();
        if (now != *last) {
          *last = now;
          onValue(now);
        }
      },
      std::move(onCompleted));
}

// The same, on the application of a live target.
template <class T>
[[nodiscard]] Subscription ObserveEveryValueChanged(const Object& target, std::function<T()> read,
                                                    std::function<void(const T&)> onValue,
                                                    std::function<void()> onCompleted = {}) {
  return ObserveEveryValueChanged<T>(Application::Current(), target, std::move(read), std::move(onValue),
                                     std::move(onCompleted));
}

}  // namespace engine
