#pragma once
// An SDL2 window with an OpenGL context: OpenGL ES 3.0 first, desktop OpenGL 3.3 core when ES
// is not offered. A hidden window on SDL's "offscreen" video driver (EGL, no X server) gives
// headless runs a context to render screenshots with.

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine {

class X11WindowWatch;

// No window or no GL: the message is one line for the player.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Pinball";
  int width = 540;
  int height = 960;
  // False: a hidden window on the offscreen video driver (unless SDL_VIDEODRIVER names another).
  bool visible = true;
  bool resizable = true;
  bool vsync = true;
};

// The game's screen inside a drawable (pixels, from its bottom-left): the whole drawable when it
// is at least as wide as the reference shape (the camera's vertical view keeps the table whole
// and shows more at its sides), else a band of the reference shape centred in it, so that a
// narrow window never cuts the table.
struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};
ScreenArea FitScreen(int drawableWidth, int drawableHeight, int referenceWidth, int referenceHeight);

class GlWindow {
 public:
  // Throws RenderError when SDL, the window or the GL context cannot be made.
  static std::unique_ptr<GlWindow> Open(const WindowOptions& options);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  bool IsEs() const { return es_; }
  bool VsyncOn() const { return vsync_; }
  // "OpenGL ES 3.2 Mesa ... (llvmpipe ...) on x11"
  const std::string& Description() const { return description_; }
  // Pixels of the drawable (may differ from the window's size on high-density screens).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  void Swap();
  // The context is current on the thread that opened the window. To use it on another thread,
  // release it on the first and make it current on the other (never on two at once).
  void ReleaseContext();
  void MakeContextCurrent();
  // True once another X client destroyed the window (on SDL's x11 driver): the window is gone,
  // so nothing is to be drawn or read from it any more; treat it as a close. Ask it once a
  // frame: now and then it asks the X server whether the window is still there.
  bool Destroyed();

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = true;
  bool vsync_ = false;
  std::string description_;
  std::unique_ptr<X11WindowWatch> watch_;  // from the window's making until after SDL's video quit
};

}  // namespace engine
