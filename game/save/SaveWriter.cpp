#include "game/save/SaveWriter.h"

#include <algorithm>
#include <utility>

#include "engine/platform/FileIO.h"

namespace game {

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SaveWriter::Submit(std::filesystem::path path, std::string content) {
#ifdef __EMSCRIPTEN__
  // The web build has no threads: the write happens here, into the page's in-memory files, and
  // reaches the browser's storage when the platform persists them after the frame.
  const bool ok = engine::WriteFileAtomic(path, content);
  std::erase(failed_, path);
  if (!ok) failed_.push_back(std::move(path));
  failing_.store(!failed_.empty(), std::memory_order_relaxed);
  return;
#endif
  {
    std::lock_guard lock(mutex_);
    bool replaced = false;
    for (Job& job : queue_)
      if (job.path == path) {
        job.content = std::move(content);
        replaced = true;
        break;
      }
    if (!replaced) queue_.push_back({std::move(path), std::move(content)});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

bool SaveWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
  return failed_.empty();
}

bool SaveWriter::busy() const {
  std::lock_guard lock(mutex_);
  return writing_ || !queue_.empty();
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to write
    Job job = std::move(queue_.front());
    queue_.erase(queue_.begin());
    writing_ = true;
    lock.unlock();
    const bool ok = engine::WriteFileAtomic(job.path, job.content);
    lock.lock();
    writing_ = false;
    // A file is behind until its next write succeeds.
    std::erase(failed_, job.path);
    if (!ok) failed_.push_back(job.path);
    failing_.store(!failed_.empty(), std::memory_order_relaxed);
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace game
