/*
 * Two scene-event subscriptions note loads and failures; Ready weighs these notes against the
 * pending loads and, once true, stays true.
 */
#include "app/first_picture.h"

#include "engine/core/scene_manager.h"

namespace app {

FirstPicture::FirstPicture(engine::Application& app) : app_(app) {
  failed_ =
      app_.Scenes().SceneLoadFailed().Subscribe([this](const engine::SceneLoadFailedEvent&) { loadFailed_ = true; });
  loaded_ = app_.Scenes().SceneLoaded().Subscribe(
      [this](const engine::SceneLoadedEvent&) { loadedAtFrame_ = app_.GetTime().frameCount; });
}

FirstPicture::~FirstPicture() {
  // Both handlers capture this, so they must not outlive the object.
  failed_.Dispose();
  loaded_.Dispose();
}

bool FirstPicture::Ready() {
  if (ready_) return true;
  ++framesSeen_;
  engine::SceneManager& scenes = app_.Scenes();
  const int64_t frame = app_.GetTime().frameCount;
  if (loadedAtFrame_ < 0 && !scenes.LoadedScenes().empty()) loadedAtFrame_ = frame;  // made, not loaded
  // Strictly later: a scene loaded in frame 5 has started from frame 6 on.
  const bool started = loadedAtFrame_ >= 0 && frame > loadedAtFrame_;
  ready_ = ((started || loadFailed_) && !scenes.HasPendingLoads()) || framesSeen_ >= kMaxStartFrames;
  if (!ready_) ++framesBefore_;
  return ready_;
}

}  // namespace app
