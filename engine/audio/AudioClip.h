#pragma once
// A sound decoded once, at load, into 32-bit float samples (interleaved when stereo). Clips keep
// their own sample rate; the mixer resamples while it plays, which is also how pitch works.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Scene data names clips by AssetRef<AudioClip>; reading one needs the asset loader's template.
#include "engine/assets/Assets.h"

namespace engine {

class AudioClip {
 public:
  // Samples interleaved by channel; channels is 1 or 2. Null (with a logged reason) when the
  // description is not playable.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                           std::vector<float> samples);
  // A WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis file, told apart by its content.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // The same from bytes in memory; name is used in messages.
  static std::shared_ptr<AudioClip> Decode(const uint8_t* data, size_t size, const std::string& name);
  // Lets engine.assets().Load<AudioClip>("audio/x.ogg") read clips under the asset folder.
  static void RegisterLoader(Assets& assets);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel each).
  int64_t frames() const { return frames_; }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(frames_) / sampleRate_; }
  const float* samples() const { return samples_.data(); }

  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  int64_t frames_;
  std::vector<float> samples_;
};

}  // namespace engine
