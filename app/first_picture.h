#pragma once
// When the game's first picture may be drawn: once the start has settled, so that the first
// frame on screen (or in a headless screenshot) shows what the player is to play, and never the
// empty frame before it. The start has settled once no scene load is pending and the scene
// loaded last has had a frame of its own (its components have started: the start scene asks for
// the first level there, the level's labels take their texts): with the game's build, after the
// first level's first frame. A failed load with nothing else
// pending ends the wait too (a first scene that cannot be loaded leaves nothing to wait for), and
// so does a start that has not settled within kMaxStartFrames frames.
//
//   FirstPicture first(app);
//   while (...) { app.Frame(dt); if (first.Ready()) Draw(); }

#include "engine/core/application.h"
#include "engine/reactive/subscription.h"

namespace app {

class FirstPicture {
 public:
  static constexpr int kMaxStartFrames = 120;

  explicit FirstPicture(engine::Application& app);
  ~FirstPicture();
  FirstPicture(const FirstPicture&) = delete;
  FirstPicture& operator=(const FirstPicture&) = delete;

  // Call once after each frame. True from the first frame whose picture may be drawn on.
  bool Ready();
  // Frames run before the first picture (the frame of the picture itself not counted).
  int FramesBefore() const { return framesBefore_; }

 private:
  engine::Application& app_;
  engine::Subscription failed_, loaded_;
  bool loadFailed_ = false;
  bool ready_ = false;
  int framesSeen_ = 0;
  int framesBefore_ = 0;
  int64_t loadedAtFrame_ = -1;  // the frame at whose end the last scene was loaded
};

}  // namespace app
