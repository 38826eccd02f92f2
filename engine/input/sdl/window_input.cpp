/*
 * Translates SDL window events into the engine's input events and holds them until the input
 * system asks for them. Handle converts positions with the area last given to SetScreenArea and
 * appends to pending_; Poll later hands the queue over in the order it was filled. The held mouse
 * button, fingers and keys are remembered between events, so repeats and stray releases queue
 * nothing and a loss of focus can end what is still held.
 */
#include "engine/input/sdl/window_input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

void WindowInput::SetScreenArea(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, int screenX,
                                int screenY, int screenWidth, int screenHeight) {
  // A size of zero is raised to 1 because FromWindow divides by the window size.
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
  // With a 540x960 window, a 1080x1920 drawable and the screen at (100, 0), the window point (270,
  // 240) becomes (540, 1440) in the drawable and (440, 1440) on the screen. Nothing is clamped, so
  // a point left of or below the screen comes out negative.
  const float py = drawableH_ - y * drawableH_ / windowH_;  // SDL's y goes down
  return {px - screenX_, py - screenY_};
}

// FromWindow divides the window size out again, so only the drawable size and the screen's origin
// affect the result.
Vec2 WindowInput::FromNormalised(float x, float y) const { return FromWindow(x * windowW_, y * windowH_); }

namespace {

// The game's key at this place on the keyboard, or Unknown.
Key KeyOf(SDL_Scancode code) {
  // The offset arithmetic needs Key to list A to Z, and Digit1 to Digit9, without gaps and in
  // SDL's order. SDL puts 0 after 9, so it has its own case below.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::Digit0;
    case SDL_SCANCODE_GRAVE:
      return Key::Backquote;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    // Both Enter keys give one Key, so keysDown_ holds a single entry for them: while one is held,
    // pressing the other queues nothing.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    default:
      return Key::Unknown;
  }
}

}  // namespace

// Gives -1 for a finger that is not down, unless allocate is set. A new finger gets the lowest
// free key from 1 up, 0 being the mouse: with 1 and 2 in use, lifting 1 makes the next finger 1
// again.
int WindowInput::FingerKey(int64_t sdlFinger, bool allocate) {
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

// True means the event was of an input kind, even if it was ignored and queued nothing.
bool WindowInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as mouse events with this id; taking them would count a finger
      // twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Catches a release that arrives after a focus loss has already cancelled the press.
      if (down == mouseDown_) return true;
      mouseDown_ = down;
      pending_.push_back(down ? InputEvent::Down(kMouseKey, p) : InputEvent::Up(kMouseKey, p));
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vec2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      pending_.push_back(mouseDown_ ? InputEvent::Move(kMouseKey, p) : InputEvent::PointerMoveTo(p));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
      // Only a touch-down may create a key, so motion or lifting of a finger forgotten at a focus
      // loss is ignored.
      const int id = FingerKey(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      if (e.type == SDL_FINGERDOWN) pending_.push_back(InputEvent::Down(id, p));
      if (e.type == SDL_FINGERMOTION) pending_.push_back(InputEvent::Move(id, p));
      if (e.type == SDL_FINGERUP) {
        // The Up is queued before the key is freed, so a new finger reusing the key has its Down
        // after it.
        pending_.push_back(InputEvent::Up(id, p));
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyOf(e.key.keysym.scancode);
      if (key == Key::Unknown) return true;
      const int id = static_cast<int>(key);
      if (e.type == SDL_KEYDOWN) {
        if (!keysDown_.insert(id).second) return true;  // a repeat of a held key
        pending_.push_back(InputEvent::KeyPress(key));
      } else if (keysDown_.erase(id) > 0) {
        pending_.push_back(InputEvent::KeyRelease(key));
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // SDL negates both wheel values in flipped mode; this undoes it.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      pending_.push_back(InputEvent::Wheel(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip));
      return true;
    }
    case SDL_WINDOWEVENT:
      // A window that loses focus loses the presses it was holding.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The sets are emptied once these events are queued, so a real key-up arriving later finds
        // no entry and gives no second release.
        for (int id : keysDown_) pending_.push_back(InputEvent::KeyRelease(static_cast<Key>(id)));
        keysDown_.clear();
        if (mouseDown_) pending_.push_back(InputEvent::Cancel(kMouseKey));
        mouseDown_ = false;
        for (const auto& [key, id] : fingers_) pending_.push_back(InputEvent::Cancel(id));
        fingers_.clear();
      }
      // False even after a focus loss, so the caller can still act on the window event itself.
      return false;
    default:
      return false;
  }
}

void WindowInput::Poll(Input& input) {
  // The queue is cleared after the push, so no event is delivered twice.
  for (const InputEvent& e : pending_) input.Push(e);
  pending_.clear();
}

}  // namespace engine
