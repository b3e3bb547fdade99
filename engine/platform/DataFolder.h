#pragma once
// The app's persistent data folder: --data-dir when given, else $XDG_DATA_HOME/pahpad, else
// ~/.local/share/pahpad.
#include <filesystem>

namespace engine {

class DataFolder {
 public:
  static void Set(const std::filesystem::path& folder);
  // The folder (created on first use).
  static const std::filesystem::path& Get();
  static std::filesystem::path Default();
};

}  // namespace engine
