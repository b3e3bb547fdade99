#pragma once
// Sound produced while it plays (a video's audio track): a producer thread writes 48 kHz stereo
// frames, the mixer reads them. A single-producer, single-consumer ring: neither side locks.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

class AudioStream {
 public:
  explicit AudioStream(size_t capacityFrames);

  // Producer: copies up to frames frames of interleaved stereo; returns how many fit.
  size_t Write(const float* stereo, size_t frames);
  size_t FreeFrames() const;
  // Producer: no more frames will come; the voice ends once the ring is drained.
  void Finish() { finished_.store(true, std::memory_order_release); }

  // Consumer: copies up to frames frames into out; returns how many were there.
  size_t Read(float* stereo, size_t frames);
  size_t AvailableFrames() const;
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // Consumer: frames handed out so far.
  size_t framesRead() const { return framesRead_.load(std::memory_order_acquire); }

 private:
  std::vector<float> ring_;
  size_t capacity_;  // frames
  std::atomic<size_t> written_{0};
  std::atomic<size_t> framesRead_{0};
  std::atomic<bool> finished_{false};
};

}  // namespace engine
