#pragma once
// Filters the audio source on the same object: frequencies below the cut-off fade out. The
// cut-off may change every frame; the mixer glides to it without clicks.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class AudioHighPassFilter : public Component {
 public:
  float cutoffFrequency = 5000;  // Hz
  // 0.707 is the flat (Butterworth) response; higher values ring at the cut-off.
  float highpassResonanceQ = 0.70710678f;

  static void Reflect(TypeBuilder<AudioHighPassFilter>& t) {
    t.Field("cutoffFrequency", &AudioHighPassFilter::cutoffFrequency)
        .Field("highpassResonanceQ", &AudioHighPassFilter::highpassResonanceQ);
  }
};

}  // namespace engine
