#pragma once
// The game's key-value store: integers and texts by key, kept in one file in the data folder.
// Changes live in memory until Save() (also done when the store goes away with unsaved
// changes). Saving hands the file's text to the file writer's thread, which replaces the file
// atomically, so a crash leaves the old or the new file, and no frame waits for the disk; the
// store waits for its writes when it goes. A
// damaged file is set aside (as <file>.damaged), logged once, and the store starts empty; one
// that cannot be set aside is never written over: the store then lives in memory for the run.
// Reached through Preferences::Of(engine).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/platform/FileWriter.h"

namespace engine {

class Preferences : public EngineSystem {
 public:
  // A store read from file; an empty path keeps it in memory only.
  explicit Preferences(std::filesystem::path file = {});
  ~Preferences() override;

  // Adds the store backed by file (the data folder's "preferences.txt" by default).
  static Preferences& Install(Engine& engine, std::filesystem::path file);
  // The engine's store; a memory-only one is added on first use when none was installed.
  static Preferences& Of(Engine& engine);

  // The value, or fallback when the key is missing or holds the other kind.
  int GetInt(std::string_view key, int fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Queues the file's write; false when it may not be written (it holds a damaged file that
  // could not be set aside). A memory-only store has nothing to write and returns true.
  bool Save();
  // Waits for the queued writes; true when the file holds the store's last saved values (a
  // failed write is logged, and the next Save writes them all again).
  bool Flush();
  bool dirty() const { return dirty_; }
  const std::filesystem::path& file() const { return file_; }

  using Value = std::variant<int, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;
  // The file's text, and back; Parse gives null and the reason for a damaged text.
  static std::string Serialize(const Map& values);
  static std::optional<Map> Parse(std::string_view text, std::string& why);

 private:
  void Load();

  std::filesystem::path file_;
  Map values_;
  bool dirty_ = false;
  bool writesBlocked_ = false;
  FileWriter writer_;  // last: it finishes the writes before the rest goes
};

}  // namespace engine
