/*
 * Translates SDL mouse, touch and focus events into the game's input events. Handle queues them in
 * pending_, and Poll passes them on in arrival order and empties the queue. Positions are
 * converted on arrival, so SetScreenArea has to be up to date before events are handled.
 */
#include "engine/render/window_input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

void WindowInput::SetScreenArea(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, int screenX,
                                int screenY, int screenWidth, int screenHeight) {
  // At least 1, since FromWindow divides by the window size.
  windowW_ = static_cast<float>(std::max(windowWidth, 1));
  windowH_ = static_cast<float>(std::max(windowHeight, 1));
  drawableW_ = static_cast<float>(std::max(drawableWidth, 1));
  drawableH_ = static_cast<float>(std::max(drawableHeight, 1));
  screenX_ = static_cast<float>(screenX);
  screenY_ = static_cast<float>(screenY);
  screenW_ = static_cast<float>(screenWidth);
  screenH_ = static_cast<float>(screenHeight);
}

Vec2 WindowInput::FromWindow(float x, float y) const {
  const float px = x * drawableW_ / windowW_;
  // With a 540 x 960 window, a 1080 x 1920 drawable and the screen at (0, 0), the window point
  // (100, 60) becomes (200, 1800).
  const float py = drawableH_ - y * drawableH_ / windowH_;  // SDL's y goes down
  return {px - screenX_, py - screenY_};
}

Vec2 WindowInput::FromNormalised(float x, float y) const { return FromWindow(x * windowW_, y * windowH_); }

// Gives a new finger the lowest free id: if fingers 1 and 2 are down and 1 lifts, the next gets 1.
// Without allocate, an unknown finger yields -1.
int WindowInput::FingerId(int64_t sdlFinger, bool allocate) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = 1;
  auto taken = [&](int candidate) {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == candidate; });
  };
  while (taken(id)) ++id;
  fingers_[sdlFinger] = id;
  return id;
}

bool WindowInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as mouse events; taking those would count each touch twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Drops repeats, and the release that follows a press already cancelled by losing focus.
      if (down == mouseDown_) return true;
      mouseDown_ = down;
      pending_.push_back(down ? InputEvent::Down(kMouseFinger, p) : InputEvent::Up(kMouseFinger, p));
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vec2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      pending_.push_back(mouseDown_ ? InputEvent::Move(kMouseFinger, p) : InputEvent::PointerMoveTo(p));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
      const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      // A finger forgotten on focus loss is ignored until it goes down again.
      if (id < 0) return true;
      if (e.type == SDL_FINGERDOWN) pending_.push_back(InputEvent::Down(id, p));
      if (e.type == SDL_FINGERMOTION) pending_.push_back(InputEvent::Move(id, p));
      if (e.type == SDL_FINGERUP) {
        pending_.push_back(InputEvent::Up(id, p));
        // Frees the id, but only after the Up event has used it.
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      // A window that loses focus loses the press it was holding.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (mouseDown_) pending_.push_back(InputEvent::Cancel(kMouseFinger));
        mouseDown_ = false;
        for (const auto& [key, id] : fingers_) pending_.push_back(InputEvent::Cancel(id));
        fingers_.clear();
      }
      // False even when presses were cancelled, so the caller can still act on the window event.
      return false;
    default:
      return false;
  }
}

void WindowInput::Poll(Input& input) {
  for (const InputEvent& e : pending_) input.Push(e);
  pending_.clear();
}

}  // namespace engine
