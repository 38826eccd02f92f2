/*
 * Checks which shared libraries PreloadGlDriver reports as loaded, and in what order, under
 * different display settings. Each case sets the environment variables, calls the preload and
 * compares the result with the GLX or EGL libraries followed by Mesa's driver file. The driver's
 * folder differs between machines, so it is first looked up with a plain X11 setting. Environment
 * variables belong to the whole process, so each setting has to be undone before the next one is
 * made.
 */
#include "engine/render/gl_driver_preload.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Sets (or, with nullopt, removes) the variables the preload reads, and puts them back after.
class DisplayEnvironment {
 public:
  DisplayEnvironment(std::optional<std::string> display, std::optional<std::string> wayland,
                     std::optional<std::string> videoDriver, std::optional<std::string> driversPath) {
    Set("DISPLAY", display);
    Set("WAYLAND_DISPLAY", wayland);
    Set("SDL_VIDEODRIVER", videoDriver);
    // Removed in every case, so that a value set on the machine cannot influence the result.
    Set("SDL_VIDEO_X11_FORCE_EGL", std::nullopt);
    Set("LIBGL_DRIVERS_PATH", driversPath);
  }
  ~DisplayEnvironment() {
    // Undone in reverse order, so that if a name were set twice its oldest value would be the one
    // left standing.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
  }

 private:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    // The old value is copied because setenv may invalidate the pointer from getenv. A variable
    // that was not set is kept as nullopt, so that it is removed again later and not left as an
    // empty string.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Only probes: the library is closed again at once. RTLD_NOW resolves all functions on opening, so
// a library with unresolved symbols counts as not loadable.
bool Loads(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// The driver file among those loaded, or "".
std::string DriverOf(const std::vector<std::string>& loaded) {
  for (const std::string& file : loaded)
    if (std::filesystem::path(file).filename() == "swrast_dri.so") return file;
  return "";
}

// The folder of Mesa's driver found the default way, or "" (no Mesa here).
std::string DriverFolder() {
  // Lasts until the function returns, so the machine's own settings are back before the cases run.
  DisplayEnvironment x11(":0", std::nullopt, std::nullopt, std::nullopt);
  const std::string driver = DriverOf(PreloadGlDriver());
  return driver.empty() ? "" : std::filesystem::path(driver).parent_path().string();
}

TEST(PreloadGlDriver, LoadsTheLibrariesOfTheDisplaysGlStackAndMesasDriver) {
  const std::string folder = DriverFolder();
  struct Case {
    const char* what;
    std::optional<std::string> display, wayland, videoDriver, driversPath;
    std::vector<std::string> front;  // the libraries before the driver
    std::string driver;              // "" for none
  };
  const std::vector<std::string> glx{"libGL.so.1", "libGLX_mesa.so.0"};
  const std::vector<std::string> egl{"libEGL.so.1", "libGLESv2.so.2", "libEGL_mesa.so.0"};
  const std::string driver = folder + "/swrast_dri.so";
  // The expected lists name every one of these libraries, so a single missing one skips the whole
  // test.
  for (const auto* list : {&glx, &egl})
    for (const std::string& file : *list)
      if (folder.empty() || !Loads(file)) GTEST_SKIP() << "no Mesa GLX and EGL here (" << file << ")";
  // In the path case a folder that does not exist and an empty entry come before the real folder,
  // and the search must pass over both. In the SDL_VIDEODRIVER case the first name listed decides,
  // although DISPLAY is set.
  const Case cases[] = {
      {"X11", ":0", std::nullopt, std::nullopt, std::nullopt, glx, driver},
      {"X11 before Wayland", ":0", "wayland-0", std::nullopt, std::nullopt, glx, driver},
      {"Wayland alone", std::nullopt, "wayland-0", std::nullopt, std::nullopt, egl, driver},
      {"SDL_VIDEODRIVER wins", ":0", std::nullopt, "wayland,x11", std::nullopt, egl, driver},
      {"the drivers' path searched in order", ":0", std::nullopt, std::nullopt, "/no/such/folder::" + folder, glx,
       driver},
      {"a drivers' path without the driver", ":0", std::nullopt, std::nullopt, "/no/such/folder", glx, ""},
      {"no display", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, ""},
  };
  for (const Case& c : cases) {
    // Destroyed at the end of each pass, so no case inherits the settings of the one before.
    DisplayEnvironment env(c.display, c.wayland, c.videoDriver, c.driversPath);
    const std::vector<std::string> loaded = PreloadGlDriver();
    std::vector<std::string> want = c.front;
    if (!c.driver.empty()) want.push_back(c.driver);
    EXPECT_EQ(loaded, want) << c.what;
  }
}

}  // namespace
