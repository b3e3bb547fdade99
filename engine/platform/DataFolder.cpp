#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/WebStorage.h"

namespace engine {

namespace {
std::filesystem::path& Current() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

std::filesystem::path DataFolder::Default() {
#ifdef __EMSCRIPTEN__
  return kWebDataFolder;
#endif
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "pahpad";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "pahpad";
  return std::filesystem::current_path() / "pahpad-data";
}

void DataFolder::Set(const std::filesystem::path& folder) { Current() = folder; }

const std::filesystem::path& DataFolder::Get() {
  auto& folder = Current();
  if (folder.empty()) folder = Default();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::WarnOnce("datafolder", "cannot create data folder ", folder.string(), ": ", ec.message());
  return folder;
}

}  // namespace engine
