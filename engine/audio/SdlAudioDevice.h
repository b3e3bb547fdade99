#pragma once
// A sound card through SDL2: 48 kHz stereo float, its callback thread pulling from the mixer.
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioMixer;

class SdlAudioDevice : public AudioDevice {
 public:
  // The default output device, running; null (with the reason logged) when none can be opened.
  static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer);
  ~SdlAudioDevice() override;
  const char* name() const override { return "sdl"; }

 private:
  SdlAudioDevice(AudioMixer& mixer, unsigned device) : mixer_(mixer), device_(device) {}
  static void Callback(void* self, unsigned char* stream, int bytes);

  AudioMixer& mixer_;
  unsigned device_;
};

}  // namespace engine
