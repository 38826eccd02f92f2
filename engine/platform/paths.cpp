#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/prefs_store.h"

namespace engine {

namespace {

// An environment variable holding an absolute path; empty otherwise (the XDG rule: empty
// or relative values are ignored).
std::string AbsolutePathVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return value;
}

std::string HomeFolder() {
  if (std::string home = AbsolutePathVariable("HOME"); !home.empty()) return home;
  // No HOME: the account's home folder.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set, and the account has no home folder");
}

std::string WithoutTrailingSlashes(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();  // "/" becomes "", the root
  return path;
}

}  // namespace

std::string DefaultDataFolder() {
  if (std::string data = AbsolutePathVariable("XDG_DATA_HOME"); !data.empty()) {
    return WithoutTrailingSlashes(data) + "/pinball";
  }
  return WithoutTrailingSlashes(HomeFolder()) + "/.local/share/pinball";
}

std::string DefaultPrefsPath() { return DefaultDataFolder() + "/prefs.sqlite"; }

}  // namespace engine
