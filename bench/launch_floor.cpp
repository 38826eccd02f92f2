// The floor of a launch: the least a program of this kind does before its first frame is on
// screen. It opens an SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 where ES is not
// offered, as the game does), clears it, swaps once and exits. launch_bench measures the game
// against it; it prints "launch_floor: first frame presented" after the swap.

#include <SDL2/SDL.h>

#include <cstdio>

namespace {

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
constexpr unsigned kColorBufferBit = 0x00004000;

SDL_GLContext TryContext(SDL_Window* window, bool es) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  return SDL_GL_CreateContext(window);
}

}  // namespace

int main(int, char**) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "launch_floor: cannot start the video system: %s\n", SDL_GetError());
    return 1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
    std::fprintf(stderr, "launch_floor: no display to open a window on\n");
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("launch floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "launch_floor: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GLContext context = TryContext(window, true);
  if (!context) context = TryContext(window, false);
  if (!context) {
    std::fprintf(stderr, "launch_floor: no GL context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(1);
  auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  if (!clearColor || !clear) {
    std::fprintf(stderr, "launch_floor: the GL driver lacks glClear\n");
    return 1;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  clearColor(0.93f, 0.94f, 0.98f, 1.0f);
  clear(kColorBufferBit);
  SDL_GL_SwapWindow(window);
  std::printf("launch_floor: first frame presented\n");
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}
