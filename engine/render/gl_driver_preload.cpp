#include "engine/render/gl_driver_preload.h"

#include <dlfcn.h>
#include <limits.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/render/driver_allocations.h"

namespace engine {

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The first entry of a list separated by `separator`.
std::string_view First(std::string_view list, char separator) { return list.substr(0, list.find(separator)); }

enum class Api { None, Glx, Egl };

Api ApiOfDisplay() {
  std::string_view driver = First(Env("SDL_VIDEODRIVER"), ',');
  if (driver.empty()) driver = !Env("DISPLAY").empty() ? "x11" : !Env("WAYLAND_DISPLAY").empty() ? "wayland" : "";
  if (driver.empty()) return Api::None;
  if (driver == "x11")
    return Env("SDL_VIDEO_X11_FORCE_EGL").empty() || Env("SDL_VIDEO_X11_FORCE_EGL") == "0" ? Api::Glx : Api::Egl;
  return Api::Egl;
}

// Loads `file` the way its users do (bound at once; local, so that nothing resolves against it
// before they promote it). Null when it is missing or does not load.
void* Load(const std::string& file, std::vector<std::string>& loaded) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) loaded.push_back(file);
  return handle;
}

}  // namespace

std::vector<std::string> PreloadGlDriver() {
  const IgnoreDriverAllocations ignore;  // the driver's libraries keep theirs for the process
  std::vector<std::string> loaded;
  const Api api = ApiOfDisplay();
  if (api == Api::None) return loaded;
  // What SDL opens, then the vendor library that GLVND picks for Mesa (it opens the driver).
  const std::vector<const char*> files =
      api == Api::Glx ? std::vector<const char*>{"libGL.so.1", "libGLX_mesa.so.0"}
                      : std::vector<const char*>{"libEGL.so.1", "libGLESv2.so.2", "libEGL_mesa.so.0"};
  void* vendor = nullptr;
  for (const char* file : files) vendor = Load(file, loaded);

  constexpr const char* kDriver = "/swrast_dri.so";
  std::string_view paths = Env("LIBGL_DRIVERS_PATH");
  if (!paths.empty()) {
    while (!paths.empty()) {
      const std::string_view folder = First(paths, ':');
      if (!folder.empty() && Load(std::string(folder) + kDriver, loaded)) break;
      paths.remove_prefix(std::min(paths.size(), folder.size() + 1));
    }
  } else if (vendor) {
    char origin[PATH_MAX] = {};
    if (dlinfo(vendor, RTLD_DI_ORIGIN, origin) == 0) Load(std::string(origin) + "/dri" + kDriver, loaded);
  }
  return loaded;
}

}  // namespace engine
