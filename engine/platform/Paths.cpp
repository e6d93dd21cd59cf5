// Where the game finds its content and keeps the player's data.
// Relies on getenv, /proc/self/exe via std::filesystem and getpwuid_r as a last resort for home.
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

struct ContentRootSlot {
  std::string root;
};

ContentRootSlot& Slot() {
  static ContentRootSlot slot;
  return slot;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string InstalledContent() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const fs::path content = exe.parent_path() / ".." / "share" / "aerolune" / "content";
  if (!fs::is_directory(content, ec)) return "";
  return fs::weakly_canonical(content, ec).string();
}

std::string HomeDir() {
  if (std::string home = Env("HOME"); !home.empty()) return home;
  passwd entry{};
  passwd* result = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir)
    return result->pw_dir;
  return ".";
}

}  // namespace

std::string ContentRoot() {
  if (std::string env = Env("AEROLUNE_CONTENT"); !env.empty()) return env;
  {
    auto& slot = Slot();
    if (!slot.root.empty()) return slot.root;
  }
  if (std::string installed = InstalledContent(); !installed.empty()) return installed;
  return AEROLUNE_SOURCE_CONTENT;
}

void SetContentRoot(const std::string& root) {
  auto& slot = Slot();
  slot.root = root;
}

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
  // The page mounts its IndexedDB store here before the game starts.
  return "/data";
#endif
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
    return (fs::path(xdg) / "aerolune").string();
  return (fs::path(HomeDir()) / ".local" / "share" / "aerolune").string();
}

}  // namespace engine
