#pragma once
// The mixer's output format: every device runs at 48 kHz, stereo, 32-bit float interleaved.
namespace engine::audio {

inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
// The mixer renders in pieces of at most this many frames, so its scratch memory is fixed.
inline constexpr int kMaxBlockFrames = 1024;

}  // namespace engine::audio
