#pragma once
// Writes files on a thread of its own, so that the disk flush of a save never stalls a frame. The
// caller builds the file's text on the main thread (so memory is settled at once) and hands it
// over; each write replaces its file atomically (temporary file, flush, rename).
//
// Every writer of the process feeds one queue and one thread, so files reach the disk in the
// order their texts were handed over, whichever writer took them: the game's save written before
// a preference that depends on it (a bought bundle marked as bought) is on disk before that
// preference is. A newer text for a file replaces the older one only while that one is the last
// in the queue, which keeps the order; writes of one file never overtake each other.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FileWriter {
 public:
  FileWriter() = default;
  // Finishes this writer's queued writes.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Queues content to replace the file at path.
  void Submit(std::filesystem::path path, std::string content);
  // Blocks until this writer's queued writes have finished. True when every file written through
  // this writer holds what was last submitted for it (its latest write succeeded).
  bool Flush();
  // One of this writer's writes is queued or running.
  bool busy() const;
  // The latest write of some file of this writer failed and none of it has succeeded since.
  // Cheap: read every frame.
  bool failing() const { return failing_.load(std::memory_order_relaxed); }

 private:
  friend struct FileWriterQueue;
  int pending_ = 0;                            // queued or running; guarded by the queue's lock
  std::vector<std::filesystem::path> failed_;  // files behind their last text; the same lock
  std::atomic<bool> failing_{false};           // !failed_.empty(), for reading without the lock
};

}  // namespace engine
