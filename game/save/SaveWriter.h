#pragma once
// Writes save files on a thread of its own, so that the disk flush of a save never stalls a
// frame. The caller builds the file's text on the main thread (so memory is settled at once) and
// hands it over. A newer text for a file whose write has not started replaces the older one: only
// the latest state of a file matters, and writes of one file never overtake each other.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game {

class SaveWriter {
 public:
  SaveWriter() = default;
  // Finishes every queued write before the thread ends.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues content to replace the file at path (atomically: temporary file, flush, rename).
  void Submit(std::filesystem::path path, std::string content);
  // Blocks until every queued write has finished. True when every file written through this
  // writer holds what was last submitted for it (its latest write succeeded).
  bool Flush();
  // A write is queued or running.
  bool busy() const;
  // The latest write of some file failed and none has succeeded since. Cheap: read every frame.
  bool failing() const { return failing_.load(std::memory_order_relaxed); }

 private:
  struct Job {
    std::filesystem::path path;
    std::string content;
  };
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // work arrived or the writer stops
  std::condition_variable idle_;  // the queue ran empty
  std::vector<Job> queue_;
  bool writing_ = false;
  bool stopping_ = false;
  std::vector<std::filesystem::path> failed_;
  std::atomic<bool> failing_{false};
  std::thread thread_;
};

}  // namespace game
