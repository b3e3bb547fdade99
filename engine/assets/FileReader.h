#pragma once
// The one way the runtime reads a file whole.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace engine {

struct FileReadResult {
  std::optional<std::string> content;  // the bytes, when the file could be read
  std::string reason;                  // why not, to follow the file's name: "is a folder", ...
  bool missing = false;                // nothing at all has that name
  bool tooLarge = false;               // over the size it was read with
  explicit operator bool() const { return content.has_value(); }
};

inline constexpr size_t kNoSizeLimit = std::numeric_limits<size_t>::max();

// Reads a regular file (or a link to one) whole. What is not a regular file (a folder, a FIFO, a
// device, a socket) is refused without waiting on it: the file is opened non-blocking and looked
// at before anything is read from it. A file over maxBytes is refused before it is read. Never
// throws: a link loop, a missing permission or an I/O error come back as the reason.
FileReadResult ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = kNoSizeLimit);

// True when path names a regular file (through links); false for anything else, a link loop or
// an error included. Never throws.
bool IsRegularFile(const std::filesystem::path& path);
// Why path is no regular file to read ("does not exist", "is a FIFO, not a file", ...), or "" when
// it is one. Looks without opening it. Never throws.
std::string WhyNotRegularFile(const std::filesystem::path& path);

}  // namespace engine
