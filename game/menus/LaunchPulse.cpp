/*
 * Drives the scale and the glow from one clock that restarts at each enable, and puts back the
 * scale stored in Awake on disable.
 */
#include "game/menus/LaunchPulse.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace game {

void LaunchPulse::Reflect(engine::TypeBuilder<LaunchPulse>& t) {
  t.Field("period", &LaunchPulse::period)
      .Field("swell", &LaunchPulse::swell)
      .Field("glow", &LaunchPulse::glow)
      .Field("glowMin", &LaunchPulse::glowMin)
      .Field("glowMax", &LaunchPulse::glowMax);
}

float LaunchPulse::Breath(float t, float breathPeriod) {
  if (breathPeriod <= 0) return 0;
  // With a period of 1.6, t = 2 leaves 0.4, a phase of 0.25 and a result of 0.5.
  const float phase = std::fmod(t, breathPeriod) / breathPeriod;
  return 0.5f - 0.5f * std::cos(phase * 2 * engine::kPi);
}

void LaunchPulse::Awake() { restScale_ = transform().localScale(); }

void LaunchPulse::OnEnable() { clock_ = 0; }

void LaunchPulse::OnDisable() { transform().SetLocalScale(restScale_); }

void LaunchPulse::Update() {
  clock_ += time().unscaledDeltaTime;
  const float b = Breath(clock_, period);
  // Computed from the resting scale, so the swell does not build up over frames.
  transform().SetLocalScale(restScale_ * (1 + swell * b));
  if (engine::Image* g = glow.get()) {
    g->color.a = glowMin + (glowMax - glowMin) * b;
    g->SetVerticesDirty();
  }
}

}  // namespace game
