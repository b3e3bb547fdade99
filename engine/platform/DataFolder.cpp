/*
 * Chooses and creates the folder for saved data, and guards it against a second running instance.
 * The path lives in one shared static: Set replaces it, and Get fills it from Default when it is
 * empty. Lock is separate and works on the folder it is given.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
  // A variable that is set but empty counts as unset.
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
  // A failure only warns; the path is still returned, so later writes there can fail.
  if (ec) Log::WarnOnce("datafolder", "cannot create data folder ", folder.string(), ": ", ec.message());
  return folder;
}

// Closing the descriptor drops the lock. The file stays on disk, so its presence alone does not
// mean the folder is in use.
DataFolder::Lock::~Lock() { ::close(fd_); }

std::unique_ptr<DataFolder::Lock> DataFolder::Lock::TryAcquire(const std::filesystem::path& folder,
                                                               std::string& error) {
  const std::filesystem::path file = folder / kFileName;
  // Creates the file but not the folder, which must exist. A symbolic link in its place is
  // refused, and programs started with exec do not inherit the descriptor and with it the lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot use the data folder " + folder.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno.
    const int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK ? "the data folder " + folder.string() +
                                     " is in use by another instance of the game; close it first"
                               : "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
    return nullptr;
  }
  return std::unique_ptr<Lock>(new Lock(fd));
}

}  // namespace engine
