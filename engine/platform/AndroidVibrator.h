#pragma once
// Android vibration through the activity's "vibrator" system service (JNI, via SDL's bridge).
#ifdef __ANDROID__
#include "engine/platform/Vibrator.h"

namespace engine {

class AndroidVibrator : public Vibrator {
 public:
  bool HasVibrator() override;
  bool Vibrate(std::span<const int64_t> patternMs, std::string& error) override;
  void VibrateDefault() override;
  void Cancel() override;
};

}  // namespace engine
#endif
