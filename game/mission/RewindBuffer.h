#pragma once
// The poses of the last N frames, oldest first, in storage allocated once: recording a frame when
// the buffer is full overwrites the oldest one, so a long flight costs nothing per frame.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace game {

class RewindBuffer {
 public:
  struct Pose {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
  };

  // Empties the buffer and sizes it for capacity poses (allocates only when the capacity changes).
  void SetCapacity(int32_t capacity) {
    const size_t n = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    if (ring_.size() != n) ring_.assign(n, Pose{});
    Clear();
  }
  int32_t capacity() const { return static_cast<int32_t>(ring_.size()); }
  int32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  void Push(engine::Vec3 position, const engine::Quat& rotation) {
    if (ring_.empty()) return;
    const int32_t cap = capacity();
    if (count_ < cap) {
      ring_[static_cast<size_t>((oldest_ + count_) % cap)] = {position, rotation};
      ++count_;
      return;
    }
    ring_[static_cast<size_t>(oldest_)] = {position, rotation};
    oldest_ = (oldest_ + 1) % cap;
  }

  // Pose i, 0 being the oldest kept.
  const Pose& operator[](int32_t i) const { return ring_[static_cast<size_t>((oldest_ + i) % capacity())]; }

  void Clear() {
    oldest_ = 0;
    count_ = 0;
  }

 private:
  std::vector<Pose> ring_;
  int32_t oldest_ = 0;
  int32_t count_ = 0;
};

}  // namespace game
