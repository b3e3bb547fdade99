/*
 * Reads regular files whole through POSIX calls and turns failures into phrases that can follow a
 * file's name. ReadWholeFile opens first and then checks kind and size on the open descriptor, so
 * the checks concern the very file that is read, even if the path is replaced meanwhile. The two
 * path queries look at the path alone and open nothing.
 */
#include "engine/assets/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

// Closes the file on whichever return path is taken; a negative fd, from a failed open, is left
// alone.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

FileReadResult ReadWholeFile(const std::filesystem::path& path, size_t maxBytes) {
  FileReadResult r;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    // A link whose target is gone also gives ENOENT, so it counts as missing.
    r.missing = errno == ENOENT;
    r.reason = r.missing ? "does not exist" : std::string("cannot be read: ") + std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    r.reason = std::string("cannot be read: ") + std::strerror(errno);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.reason = KindOf(st.st_mode);
    return r;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    r.tooLarge = true;
    r.reason = "is larger than " + std::to_string(maxBytes) + " bytes";
    return r;
  }
  std::string content;
  // The reported size is just a starting guess: the file may shrink or grow while it is read, and
  // some special file systems report 0 for files that have content.
  content.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    // A file that grows while it is read is read up to the bound, then refused.
    if (got == content.size()) {
      if (content.size() >= maxBytes) {
        // With the buffer full at the bound, one more byte tells a file that ends exactly there
        // from one that goes on.
        char probe;
        const ssize_t n = ::read(file.fd, &probe, 1);
        if (n == 0) break;
        if (n > 0) {
          r.tooLarge = true;
          r.tooLarge = true;
          r.reason = "is larger than " + std::to_string(maxBytes) + " bytes";
          return r;
        }
        if (errno == EINTR) continue;
        r.reason = std::string("cannot be read: ") + std::strerror(errno);
        return r;
      }
      // Growing also makes room for the read that returns 0 and ends the loop. From size 0 with
      // maxBytes 5000, the buffer becomes 4096, then 5000 rather than 8192.
      content.resize(std::min(maxBytes, std::max<size_t>(content.size() * 2, 4096)));
    }
    const ssize_t n = ::read(file.fd, content.data() + got, content.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      r.reason = std::string("cannot be read: ") + std::strerror(errno);
      return r;
    }
    got += static_cast<size_t>(n);
  }
  // Drops the unfilled tail: a steady 10000-byte file read without a limit ends with a 20000-byte
  // buffer.
  content.resize(got);
  r.content = std::move(content);
  return r;
}

std::string WhyNotRegularFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? "does not exist" : std::string("cannot be read: ") + std::strerror(errno);
  return S_ISREG(st.st_mode) ? "" : KindOf(st.st_mode);
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
