#pragma once
// Filters the audio source on the same object: frequencies above the cut-off fade out. The
// cut-off may change every frame; the mixer glides to it without clicks.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class AudioLowPassFilter : public Component {
 public:
  float cutoffFrequency = 5000;  // Hz
  // 0.707 is the flat (Butterworth) response; higher values ring at the cut-off.
  float lowpassResonanceQ = 0.70710678f;

  static void Reflect(TypeBuilder<AudioLowPassFilter>& t) {
    t.Field("cutoffFrequency", &AudioLowPassFilter::cutoffFrequency)
        .Field("lowpassResonanceQ", &AudioLowPassFilter::lowpassResonanceQ);
  }
};

}  // namespace engine
