#pragma once
// Clips made of numbers and measurements of what the null device heard.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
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

// The bytes of a 16-bit mono PCM WAV file holding samples.
inline std::string Wav16Mono(int rate, const std::vector<int16_t>& samples) {
  std::string d;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) d += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    d += static_cast<char>(v & 0xff);
    d += static_cast<char>(v >> 8);
  };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  d += "RIFF";
  u32(36 + bytes);
  d += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  d += "data";
  u32(bytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return d;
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
