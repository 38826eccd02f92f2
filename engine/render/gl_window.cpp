#include "engine/render/gl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <future>

#include "engine/render/gl_api.h"
#include "engine/render/gl_driver_preload.h"
#include "engine/render/x11_window_watch.h"

namespace engine {

namespace {

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// Asks for a context of one kind; null when the driver refuses.
SDL_GLContext TryContext(SDL_Window* window, bool es) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  return SDL_GL_CreateContext(window);
}

}  // namespace

ScreenArea FitScreen(int drawableWidth, int drawableHeight, int referenceWidth, int referenceHeight) {
  const int dw = std::max(drawableWidth, 1), dh = std::max(drawableHeight, 1);
  const double reference = referenceHeight > 0 && referenceWidth > 0
                               ? static_cast<double>(referenceWidth) / static_cast<double>(referenceHeight)
                               : 9.0 / 16.0;
  if (static_cast<double>(dw) / static_cast<double>(dh) >= reference) return {0, 0, dw, dh};
  const int h = std::clamp(static_cast<int>(std::lround(dw / reference)), 1, dh);
  return {0, (dh - h) / 2, dw, h};
}

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options) {
  // Hints stay for the process: a window after a hidden one (a headless screenshot) goes back to
  // the driver SDL would choose (SDL_VIDEODRIVER still wins).
  if (!options.visible)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  // Touches reach the game as touches and the mouse as the mouse; neither is copied to the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // For a window on a display, the GL driver's libraries load on a thread of their own while SDL
  // connects to the display (PreloadGlDriver). SDL's event system starts before that load: its
  // start asks D-Bus for the session bus, opening and closing libdbus, and would wait for the
  // loader's lock all the while. The video system holds the event system from then on.
  std::future<std::vector<std::string>> glLibraries;
  if (options.visible) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
      throw RenderError(std::string("cannot start the video system: ") + SDL_GetError());
    glLibraries = std::async(std::launch::async, PreloadGlDriver);
  }
  const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (options.visible) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  if (!videoStarted) throw RenderError(std::string("cannot start the video system: ") + SDL_GetError());

  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
  if (options.visible && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw RenderError("no display to open a window on (the video driver is '" + driver + "')");
  }
  std::unique_ptr<GlWindow> w(new GlWindow());
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  if (glLibraries.valid()) glLibraries.wait();  // SDL loads the GL library with the window
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    const std::string why = SDL_GetError();
    throw RenderError("cannot open a window (" +
                      std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no video driver") +
                      "): " + why);
  }
  // From here on a window that another X client destroys is recorded, not fatal.
  w->watch_ = std::make_unique<X11WindowWatch>(w->window_);
  w->context_ = TryContext(w->window_, true);
  if (!w->context_) {
    w->es_ = false;
    w->context_ = TryContext(w->window_, false);
  }
  if (!w->context_) throw RenderError(std::string("no OpenGL ES 3.0 or OpenGL 3.3 context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (const char* missing = gl::Load(GetProc); *missing)
    throw RenderError(std::string("the OpenGL driver lacks ") + missing);
  w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  const auto text = [](GLenum e) {
    const GLubyte* s = gl::GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  w->description_ = text(GL_VERSION) + " (" + text(GL_RENDERER) + ") on " + driver;
  return w;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // The answers about a window that another client destroyed are taken in here, while our
  // error handler is in place (SDL's video quit puts Xlib's default one back).
  if (watch_) watch_->Sync();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  watch_.reset();
}

bool GlWindow::Destroyed() { return watch_ && watch_->Probe(); }

void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::ReleaseContext() { SDL_GL_MakeCurrent(window_, nullptr); }

void GlWindow::MakeContextCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

}  // namespace engine
