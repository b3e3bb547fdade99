#pragma once
// A sound decoded once, at load, into 32-bit float samples (interleaved when stereo). Clips keep
// their own sample rate; the mixer resamples while it plays, which is also how pitch works.
//
// Long Ogg Vorbis clips (music, ambience) loaded through the asset folder are streamed instead:
// they keep their compressed bytes and are decoded while they play (ClipStreamer), so they cost
// neither the start-up time nor the memory of their samples. A streamed clip has no samples().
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
  // A clip decoded while it plays, from the bytes of an Ogg Vorbis file; null (logged) when the
  // bytes are not a readable stream.
  static std::shared_ptr<AudioClip> OpenStreamed(std::shared_ptr<const std::string> encoded,
                                                 const std::string& name);
  // Ogg Vorbis files at least this long are streamed when loaded through the asset folder.
  static constexpr double kStreamFromSeconds = 15;
  // What the asset folder's loader does with a file: streamed when long enough, else decoded.
  static std::shared_ptr<AudioClip> LoadForPlayback(const std::filesystem::path& file);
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
  bool streamed() const { return encoded_ != nullptr; }
  // The compressed file of a streamed clip; null otherwise.
  const std::shared_ptr<const std::string>& encoded() const { return encoded_; }

  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
  AudioClip(std::string name, int channels, int sampleRate, int64_t frames,
            std::shared_ptr<const std::string> encoded);

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  int64_t frames_;
  std::vector<float> samples_;
  std::shared_ptr<const std::string> encoded_;
};

}  // namespace engine
