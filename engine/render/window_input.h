#pragma once
// The window as an input source: SDL finger events become touches and the mouse acts as the
// first touch (finger 0, while its left button is held); keys (by their place on the keyboard)
// and the mouse wheel are passed on. Positions are turned into pixels of
// the game's screen, origin bottom-left, which may sit inside a larger drawable (see
// SetScreenArea).

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/input/input_source.h"

union SDL_Event;

namespace engine {

class WindowInput final : public InputSource {
 public:
  // The mouse's finger id; SDL fingers get ids from 1 up, in the order they go down.
  static constexpr int kMouseFinger = 0;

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
  int FingerId(int64_t sdlFinger, bool allocate);

  std::vector<InputEvent> pending_;
  std::map<int64_t, int> fingers_;  // SDL finger id -> ours
  std::set<int> keysDown_;
  bool mouseDown_ = false;
  float windowW_ = 540, windowH_ = 960, drawableW_ = 540, drawableH_ = 960;
  float screenX_ = 0, screenY_ = 0, screenW_ = 540, screenH_ = 960;
};

}  // namespace engine
