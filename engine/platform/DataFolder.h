#pragma once
// The app's persistent data folder: --data-dir when given, else $XDG_DATA_HOME/pahpad, else
// ~/.local/share/pahpad.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolder {
 public:
  static void Set(const std::filesystem::path& folder);
  // The folder (created on first use).
  static const std::filesystem::path& Get();
  static std::filesystem::path Default();

  // An exclusive claim on a data folder, held until the object goes (or the process ends, however
  // it ends). Two instances of the game on one folder would overwrite each other's saves.
  class Lock {
   public:
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    // The claim, or null with the reason in error (another holder, or the folder cannot be used).
    static std::unique_ptr<Lock> TryAcquire(const std::filesystem::path& folder, std::string& error);
    static constexpr const char* kFileName = "pahpad.lock";

   private:
    explicit Lock(int fd) : fd_(fd) {}
    int fd_;
  };
};

}  // namespace engine
