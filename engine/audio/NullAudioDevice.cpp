#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer)
    : mixer_(mixer), buffer_(audio::kMaxBlockFrames * audio::kChannels) {}

void NullAudioDevice::Advance(double seconds) {
  if (!(seconds > 0)) return;
  // A long hitch (a debugger stop) must not make the next frame mix minutes of sound.
  pending_ += std::min(seconds, 1.0) * audio::kSampleRate;
  long long frames = static_cast<long long>(std::floor(pending_));
  pending_ -= static_cast<double>(frames);
  while (frames > 0) {
    const int n = static_cast<int>(std::min<long long>(frames, audio::kMaxBlockFrames));
    mixer_.Mix(buffer_.data(), n);
    if (capture_) captured_.insert(captured_.end(), buffer_.begin(), buffer_.begin() + n * audio::kChannels);
    framesMixed_ += n;
    frames -= n;
  }
}

}  // namespace engine
