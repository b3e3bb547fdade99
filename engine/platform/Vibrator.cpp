/*
 * Chooses the platform's vibrator at compile time; Install hands one to the engine as a Vibrator,
 * the same type Of looks up.
 */
#include "engine/platform/Vibrator.h"

#include "engine/platform/AndroidVibrator.h"
#include "engine/platform/SdlVibrator.h"

namespace engine {

Vibrator& Vibrator::Install(Engine& engine, std::unique_ptr<Vibrator> v) {
  return *engine.AddSystem<Vibrator>(std::move(v));
}

std::unique_ptr<Vibrator> Vibrator::CreateDefault() {
#ifdef __ANDROID__
  return std::make_unique<AndroidVibrator>();
#else
  return std::make_unique<SdlVibrator>();
#endif
}

Vibrator* Vibrator::Of(Engine& engine) { return engine.GetSystem<Vibrator>(); }

}  // namespace engine
