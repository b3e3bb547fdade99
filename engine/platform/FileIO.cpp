#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/assets/FileReader.h"
#include "engine/core/Log.h"
#include "engine/platform/WebStorage.h"

namespace engine {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// A name no other writer, in this process or another, is using: the process id, a counter and a
// random part. It is still created exclusively, so a name planted by someone else is never used.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::filesystem::path tmp = path;
  tmp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1)) + "-" + std::to_string(random() % 1000000000);
  return tmp;
}

// Renames from to to unless to exists; errno EEXIST when it does.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __EMSCRIPTEN__
  // The page's files belong to this page alone and it has one thread: nothing can come between
  // the look and the rename.
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link refuses an existing name too (files only).
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
#endif
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  return ReadWholeFile(path).content;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    tmp = TemporaryName(path);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Log::Error("cannot write ", tmp.string(), ": ", std::strerror(errno));
    return false;
  }
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error("cannot write ", tmp.string(), ": ", std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    Log::Error("cannot flush ", tmp.string(), ": ", std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("cannot replace ", path.string(), ": ", std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  if (path.has_parent_path()) {
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  PersistDataFolder();
  return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) continue;
    // <file>.tmp-<pid>-<counter>-<random>, nothing else
    const std::string_view rest = std::string_view(name).substr(mark + kTemporaryMark.size());
    if (rest.empty() || rest.find_first_not_of("0123456789-") != std::string_view::npos) continue;
    std::error_code ignored;
    if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored))
      std::filesystem::remove(entry.path(), ignored);
  }
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix) {
  for (int n = 0; n < kMoveAsideNames; ++n) {
    std::filesystem::path aside = path;
    aside += std::string(suffix);
    if (n > 0) aside += "." + std::to_string(n);
    if (RenameNoReplace(path, aside)) return aside;
    if (errno != EEXIST && errno != ENOTEMPTY && errno != EISDIR) {
      Log::Error("cannot move ", path.string(), " aside to ", aside.string(), ": ", std::strerror(errno));
      return std::nullopt;
    }
  }
  Log::Error("cannot move ", path.string(), " aside: every name for it is taken");
  return std::nullopt;
}

}  // namespace engine
