#pragma once
// The window as an input source: SDL finger events become touches and the mouse acts as a
// touch while its left button is held (on a desktop, where it is the only one, the first touch:
// finger id 0); keys (by their place on the keyboard) and the mouse wheel are passed on.
// Positions are turned into pixels of the game's screen, origin bottom-left, which may sit
// inside a larger drawable (see SetScreenArea). The touches' finger ids are the input
// system's (see engine/input/input.h); this source only names its fingers to it.
//
//   auto& window = input.AddSource(std::make_unique<WindowInput>());
//   window.SetScreenArea(...);                      // after every resize
//   while (SDL_PollEvent(&e)) window.Handle(e);     // the events are pushed at the next frame

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/input/input_source.h"

union SDL_Event;

namespace engine {

class WindowInput final : public InputSource {
 public:
  // This source's keys for its fingers: the mouse is key 0, SDL fingers get keys from 1 up.
  static constexpr int kMouseKey = 0;

  // Where the game's screen lies: window size (in SDL's window coordinates), drawable size
  // (pixels), and the screen's rectangle in the drawable (pixels from its bottom-left).
  void SetScreenArea(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, int screenX, int screenY,
                     int screenWidth, int screenHeight);

  // Takes what concerns input from one SDL event; false when the event is not about input.
  bool Handle(const SDL_Event& event);
  // The screen pixel of a point in window coordinates (mouse) or normalised 0..1 (touch).
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromNormalised(float x, float y) const;

  void Poll(Input& input) override;

 private:
  int FingerKey(int64_t sdlFinger, bool allocate);

  std::vector<InputEvent> pending_;
  std::map<int64_t, int> fingers_;  // SDL finger id -> our key for it
  std::set<int> keysDown_;
  bool mouseDown_ = false;
  float windowW_ = 540, windowH_ = 960, drawableW_ = 540, drawableH_ = 960;
  float screenX_ = 0, screenY_ = 0, screenW_ = 540, screenH_ = 960;
};

}  // namespace engine
