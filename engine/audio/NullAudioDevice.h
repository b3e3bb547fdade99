#pragma once
// The device of headless runs and tests: mixes exactly as much as real time asks for, on the
// calling thread, and throws the result away (or keeps it, for tests that listen).
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioMixer;

class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer);
  const char* name() const override { return "null"; }
  void Advance(double seconds) override;

  // Keeps every mixed frame (interleaved stereo) from now on; tests only.
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<float>& captured() const { return captured_; }
  void ClearCapture() { captured_.clear(); }
  long long framesMixed() const { return framesMixed_; }

 private:
  AudioMixer& mixer_;
  double pending_ = 0;  // frames owed, fractional part carried between calls
  long long framesMixed_ = 0;
  bool capture_ = false;
  std::vector<float> buffer_;
  std::vector<float> captured_;
};

}  // namespace engine
