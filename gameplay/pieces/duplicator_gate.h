#pragma once
// A gate that multiplies balls: every active ball that enters its trigger is duplicated
// `copies` times, at most once per ball per gate (the copies it makes do not trigger it).

#include <vector>

#include "engine/core/component.h"

class DuplicatorGate : public engine::Component {
 public:
  int copies = 1;

  void OnTriggerEnter(engine::Collider& other) override;
  int BallsDuplicated() const { return duplicated_; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("copies", &DuplicatorGate::copies);
  }

 private:
  bool Seen(const engine::SceneObject& ball);
  std::vector<engine::Ref<engine::SceneObject>> seen_;
  int duplicated_ = 0;
};
