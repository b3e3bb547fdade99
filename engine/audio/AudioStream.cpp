/*
 * Moves stereo frames between two threads through a ring without locks. written_ and framesRead_
 * count frames since the start and are reduced modulo the capacity just for indexing, so their
 * difference is the fill level and a full ring differs from an empty one. Write() alone advances
 * the first, Read() alone the second.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <cstring>

namespace engine {

AudioStream::AudioStream(size_t capacityFrames)
    : ring_(std::max<size_t>(capacityFrames, 1) * 2), capacity_(std::max<size_t>(capacityFrames, 1)) {}

size_t AudioStream::FreeFrames() const {
  return capacity_ - (written_.load(std::memory_order_acquire) - framesRead_.load(std::memory_order_acquire));
}

size_t AudioStream::AvailableFrames() const {
  return written_.load(std::memory_order_acquire) - framesRead_.load(std::memory_order_acquire);
}

size_t AudioStream::Write(const float* stereo, size_t frames) {
  const size_t w = written_.load(std::memory_order_relaxed);
  const size_t r = framesRead_.load(std::memory_order_acquire);
  // With capacity 8, 6 written and 2 read, a request for 5 is cut to 4: two frames go to slots 6
  // and 7, two to slots 0 and 1.
  const size_t n = std::min(frames, capacity_ - (w - r));
  for (size_t done = 0; done < n;) {
    const size_t at = (w + done) % capacity_;
    const size_t run = std::min(n - done, capacity_ - at);
    std::memcpy(&ring_[at * 2], stereo + done * 2, run * 2 * sizeof(float));
    done += run;
  }
  // Published after the copy, so a reader that sees the new count also sees the samples.
  written_.store(w + n, std::memory_order_release);
  return n;
}

size_t AudioStream::Read(float* stereo, size_t frames) {
  const size_t r = framesRead_.load(std::memory_order_relaxed);
  const size_t w = written_.load(std::memory_order_acquire);
  const size_t n = std::min(frames, w - r);
  for (size_t done = 0; done < n;) {
    const size_t at = (r + done) % capacity_;
    const size_t run = std::min(n - done, capacity_ - at);
    std::memcpy(stereo + done * 2, &ring_[at * 2], run * 2 * sizeof(float));
    done += run;
  }
  // Released after the copy, so the producer cannot overwrite frames still being read.
  framesRead_.store(r + n, std::memory_order_release);
  return n;
}

}  // namespace engine
