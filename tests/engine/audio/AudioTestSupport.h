#pragma once
// Clips made of numbers and measurements of what the null device heard.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace test {

inline std::shared_ptr<engine::AudioClip> Tone(float hz, double seconds, int rate = 48000,
                                               float amplitude = 0.5f) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2 * 3.14159265358979 * hz * i / rate);
  return engine::AudioClip::Create("tone", 1, rate, std::move(s));
}

// A constant level: mixing several shows up as a sum that is easy to read.
inline std::shared_ptr<engine::AudioClip> Level(float value, double seconds, int rate = 48000) {
  return engine::AudioClip::Create("level", 1, rate,
                                   std::vector<float>(static_cast<size_t>(seconds * rate), value));
}

// Root mean square of one ear (0 left, 1 right) over interleaved stereo frames [from, to).
inline double Rms(const std::vector<float>& stereo, size_t from, size_t to, int ear = 0) {
  double sum = 0;
  size_t n = 0;
  for (size_t f = from; f < to && 2 * f + 1 < stereo.size(); ++f, ++n)
    sum += double(stereo[2 * f + ear]) * stereo[2 * f + ear];
  return n ? std::sqrt(sum / n) : 0;
}

}  // namespace test
