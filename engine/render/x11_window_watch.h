#pragma once
// Watches an SDL window on the x11 video driver for its destruction by another X client (a
// window manager's kill, XDestroyWindow from a tool). SDL keeps sending requests for the
// window, the X server answers them with BadWindow or BadDrawable, and Xlib's default error
// handler would end the process. While a watch lives, an error handler of our own takes those
// errors for the watched window, records that the window is gone and lets the process go on;
// every other error goes to the handler that was there before. The handler is installed with
// the first watch and taken back with the last one.
//
//   X11WindowWatch watch(sdlWindow);  // after SDL's video init; does nothing off x11
//   if (watch.Lost()) Quit();

#include <atomic>
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace engine {

class X11WindowWatch {
 public:
  explicit X11WindowWatch(SDL_Window* window);
  ~X11WindowWatch();
  X11WindowWatch(const X11WindowWatch&) = delete;
  X11WindowWatch& operator=(const X11WindowWatch&) = delete;

  // True once the X server said the window no longer exists.
  bool Lost() const { return state_ && state_->lost.load(); }
  // Asks the X server about the window, at most every kProbeSeconds: a window that is gone and
  // gets no requests (a still picture is not swapped again) is found out this way too.
  static constexpr double kProbeSeconds = 0.25;
  bool Probe();
  // Waits for the X server's answers to every request sent so far, so that errors about the
  // window reach our handler. Call it after SDL_DestroyWindow and before SDL's video quit, which
  // puts Xlib's default handler back before it closes the display: the answer to destroying a
  // window that is already gone would otherwise end the process there.
  void Sync();
  // False when the window is not an X11 window (another video driver), or X11 support is not
  // built in: there is nothing to watch.
  bool Watching() const { return state_ != nullptr; }

  struct State {
    void* display = nullptr;   // SDL's X display
    uint64_t lastProbe = 0;    // SDL_GetTicks64 of the last probe
    unsigned long window = 0;  // the X window id
    std::atomic<bool> lost{false};
  };

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
