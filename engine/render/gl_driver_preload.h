#pragma once
// The GL driver's shared libraries loaded ahead of the first window. With Mesa, SDL's first GL
// window maps and relocates the GL library, the GL vendor's library and the DRI driver with the
// LLVM it links (100+ MB, 25-40 ms on one core), all inside SDL_CreateWindow. PreloadGlDriver
// loads the same files with dlopen, on whichever thread calls it, so that the load can run
// while SDL connects to the display; the driver's own dlopen then finds them in the process.
//
//   SDL_InitSubSystem(SDL_INIT_EVENTS);  // first: its D-Bus probe would wait for the load
//   auto loading = std::async(std::launch::async, engine::PreloadGlDriver);
//   SDL_InitSubSystem(SDL_INIT_VIDEO);  // the display's handshake meanwhile
//   loading.wait();
//   SDL_CreateWindow(...);
//
// It is a hint and nothing more: a file that is missing or does not load is left out (the
// driver says what is wrong when the window is made), what is loaded stays for the process, and
// the files belong to Mesa's GLX (X11) or EGL (Wayland) stack, whichever the display calls for.
// While a library loads, the dynamic loader's lock is held: dlopen, dlclose, fork and thread
// starts on other threads wait for it.

#include <string>
#include <vector>

namespace engine {

// Loads the GL libraries SDL and the vendor library take for the display the environment names
// (SDL_VIDEODRIVER, else DISPLAY, else WAYLAND_DISPLAY): GLX on X11 (EGL when
// SDL_VIDEO_X11_FORCE_EGL is set), EGL elsewhere; then Mesa's DRI driver, swrast_dri.so, from
// the first folder of LIBGL_DRIVERS_PATH that has it (as Mesa searches it), else from the dri
// folder beside the vendor library. Mesa's builds install one driver file under every driver's
// name, so this is the code a GPU's driver runs too. Returns the files loaded, in order; none
// without a display.
std::vector<std::string> PreloadGlDriver();

}  // namespace engine
