#pragma once
// A stand-in for the random-user web client: keeps handing out a random sprite of `avatars` (set
// in the scene) with the same calling shape. onError is never called.
//
//   {"type": "OrvLocalRandomUserController",
//    "avatars": [{"image": "resources/RandomUser/avatars/Avatar0.png"}, ...]}
//
//   StartRoutine(controller->GetRandomUserPictureRoutine(
//       [this](std::shared_ptr<engine::Sprite> s) { image->sprite = s; }, nullptr, 3.0f));
//
// With waitSeconds -1 a frame passes between two avatars. An empty list ends the routine with a
// logged error.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/sprite.h"
#include "engine/data/sprite_codec.h"

class OrvLocalRandomUserController : public engine::Component {
 public:
  using OnGet = std::function<void(std::shared_ptr<engine::Sprite>)>;
  using OnError = std::function<void(const std::string&)>;

  std::vector<std::shared_ptr<engine::Sprite>> avatars;

  OrvLocalRandomUserController();

  bool IsGetRandomUserPictureRoutineCancelled() const { return *cancelled_; }
  void SetIsGetRandomUserPictureRoutineCancelled(bool value) { *cancelled_ = value; }

  // onGet must be given. waitSeconds: the pause between passes, -1 for one frame.
  virtual engine::Routine GetRandomUserPictureRoutine(OnGet onGet, OnError onError, float waitSeconds);

  template <class B>
  static void Reflect(B& t) {
    t.Field("avatars", &OrvLocalRandomUserController::avatars);
  }

 private:
  static engine::Routine Run(std::shared_ptr<bool> cancelled, std::vector<std::shared_ptr<engine::Sprite>> avatars,
                             OnGet onGet, float waitSeconds, engine::Ref<engine::Object> context);
  std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
};
