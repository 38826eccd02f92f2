#include "engine/render/x11_window_watch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <mutex>
#include <vector>

#if defined(PINBALL_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define PINBALL_WATCH_X11 1
#endif

namespace engine {

#ifdef PINBALL_WATCH_X11

namespace {

// Xlib has one error handler per process; the watches share it.
struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<X11WindowWatch::State>> watched;
  XErrorHandler previous = nullptr;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

int OnXError(Display* display, XErrorEvent* error) {
  Registry& r = TheRegistry();
  XErrorHandler previous = nullptr;
  {
    std::lock_guard lock(r.mutex);
    for (const auto& state : r.watched) {
      if (error->resourceid != state->window) continue;
      // The first sign of a dead window is BadWindow or BadDrawable; whatever else is said about
      // it after that follows from its being gone.
      if (error->error_code == BadWindow || error->error_code == BadDrawable || state->lost.load()) {
        state->lost = true;
        return 0;
      }
    }
    previous = r.previous;
  }
  return previous ? previous(display, error) : 0;
}

}  // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window || !driver || SDL_strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  state_ = std::make_shared<State>();
  state_->display = info.info.x11.display;
  state_->window = info.info.x11.window;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (r.watched.empty()) r.previous = XSetErrorHandler(OnXError);
  r.watched.push_back(state_);
}

bool X11WindowWatch::Probe() {
  if (!state_ || state_->lost.load()) return Lost();
  const uint64_t now = SDL_GetTicks64();
  if (now - state_->lastProbe >= static_cast<uint64_t>(kProbeSeconds * 1000.0)) {
    state_->lastProbe = now;
    XWindowAttributes attributes;
    XGetWindowAttributes(static_cast<Display*>(state_->display), state_->window, &attributes);  // waits for the answer
  }
  return Lost();
}

void X11WindowWatch::Sync() {
  if (state_ && state_->display) XSync(static_cast<Display*>(state_->display), False);
}

X11WindowWatch::~X11WindowWatch() {
  if (!state_) return;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.watched.erase(std::remove(r.watched.begin(), r.watched.end(), state_), r.watched.end());
  if (!r.watched.empty()) return;
  // Give back the handler that was there, unless someone put another in after ours.
  XErrorHandler current = XSetErrorHandler(r.previous);
  if (current != OnXError) XSetErrorHandler(current);
  r.previous = nullptr;
}

#else

X11WindowWatch::X11WindowWatch(SDL_Window*) {}
X11WindowWatch::~X11WindowWatch() = default;
bool X11WindowWatch::Probe() { return false; }
void X11WindowWatch::Sync() {}

#endif

}  // namespace engine
