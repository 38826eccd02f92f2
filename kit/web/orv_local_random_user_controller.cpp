/*
 * Runs a coroutine that passes a random sprite to the callback, pauses and repeats until it is
 * cancelled or finds no avatars. Run is static and works on its own copies plus the shared cancel
 * flag, so it reads no member of the controller while it is suspended.
 */
#include "kit/web/orv_local_random_user_controller.h"

#include <stdexcept>

#include "engine/core/application.h"

OrvLocalRandomUserController::OrvLocalRandomUserController() { SetUsesFrameHooks(false); }

engine::Routine OrvLocalRandomUserController::GetRandomUserPictureRoutine(OnGet onGet, OnError, float waitSeconds) {
  if (!onGet) throw std::invalid_argument("GetRandomUserPictureRoutine needs an onGet callback");
  *cancelled_ = false;
  // The list is copied here, so later changes to avatars do not reach a routine already started.
  return Run(cancelled_, avatars, std::move(onGet), waitSeconds, engine::Ref<engine::Object>(this));
}

engine::Routine OrvLocalRandomUserController::Run(std::shared_ptr<bool> cancelled,
                                                  std::vector<std::shared_ptr<engine::Sprite>> avatars, OnGet onGet,
                                                  float waitSeconds, engine::Ref<engine::Object> context) {
  engine::Application& app = engine::Application::Current();
  for (bool first = true;; first = false) {
    if (!first) {
      if (waitSeconds == -1.0f)
        co_await engine::NextFrame();
      else
        co_await engine::WaitSeconds(waitSeconds);
    }
    if (*cancelled) co_return;
    if (avatars.empty()) {
      app.GetLog().Error("OrvLocalRandomUserController: no avatars to choose from", context.Get());
      co_return;
    }
    // The upper bound is excluded: with 3 avatars the index is 0, 1 or 2.
    onGet(avatars[static_cast<size_t>(app.Rng().Range(0, static_cast<int>(avatars.size())))]);
    // onGet may itself cancel; checking here ends the routine without another pause.
    if (*cancelled) co_return;
  }
}
