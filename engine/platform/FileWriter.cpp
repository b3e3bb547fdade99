#include "engine/platform/FileWriter.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/platform/FileIO.h"

namespace engine {

// The process's one queue of writes and the thread that empties it.
struct FileWriterQueue {
  struct Job {
    std::filesystem::path path;
    std::string content;
    FileWriter* owner;
  };

  std::mutex mutex;
  std::condition_variable wake;  // work arrived
  std::condition_variable done;  // a write finished
  std::deque<Job> queue;
  pid_t workerProcess = 0;  // a forked child has no worker of its parent's

  // Never destroyed: the thread waits on it for the whole run, and a writer may outlive main.
  static FileWriterQueue& Get() {
    static FileWriterQueue* queue = new FileWriterQueue;
    return *queue;
  }

  void Add(FileWriter& owner, std::filesystem::path path, std::string content) {
    {
      std::lock_guard lock(mutex);
      // A running write has left the queue, so the last job here has not started.
      if (!queue.empty() && queue.back().owner == &owner && queue.back().path == path) {
        queue.back().content = std::move(content);
      } else {
        queue.push_back({std::move(path), std::move(content), &owner});
        ++owner.pending_;
      }
      if (workerProcess != getpid()) {
        workerProcess = getpid();
        std::thread([this] { Run(); }).detach();
      }
    }
    wake.notify_one();
  }

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return !queue.empty(); });
      Job job = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      const bool ok = WriteFileAtomic(job.path, job.content);
      lock.lock();
      // A file is behind until its next write succeeds.
      std::erase(job.owner->failed_, job.path);
      if (!ok) job.owner->failed_.push_back(job.path);
      job.owner->failing_.store(!job.owner->failed_.empty(), std::memory_order_relaxed);
      --job.owner->pending_;
      done.notify_all();
    }
  }
};

FileWriter::~FileWriter() { Flush(); }

void FileWriter::Submit(std::filesystem::path path, std::string content) {
#ifdef __EMSCRIPTEN__
  // The web build has no threads: the write happens here, into the page's in-memory files, and
  // reaches the browser's storage when the platform persists them after the frame.
  const bool ok = WriteFileAtomic(path, content);
  std::erase(failed_, path);
  if (!ok) failed_.push_back(std::move(path));
  failing_.store(!failed_.empty(), std::memory_order_relaxed);
  return;
#endif
  FileWriterQueue::Get().Add(*this, std::move(path), std::move(content));
}

bool FileWriter::Flush() {
  FileWriterQueue& q = FileWriterQueue::Get();
  std::unique_lock lock(q.mutex);
  q.done.wait(lock, [this] { return pending_ == 0; });
  return failed_.empty();
}

bool FileWriter::busy() const {
  FileWriterQueue& q = FileWriterQueue::Get();
  std::lock_guard lock(q.mutex);
  return pending_ > 0;
}

}  // namespace engine
