/*
 * Keeps the four focus settings of the blur and passes them to the material it draws with.
 * SetSettings writes them at once, while TransitionSettings, and FadeBlur through it, start a
 * routine that moves them a step each frame. Both ways first stop a running transition, so an
 * older one can't overwrite newer values. EffectMaterial copies the current values into the
 * material whenever it is asked for one, so a change needs no further call to take effect.
 */
#include "game/effects/MobileDepthOfField.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

namespace game {

void MobileDepthOfField::Reflect(engine::TypeBuilder<MobileDepthOfField>& t) {
  t.Field("dofMaterial", &MobileDepthOfField::dofMaterial)
      .Field("focusDistance", &MobileDepthOfField::focusDistance)
      .Field("focusRange", &MobileDepthOfField::focusRange)
      .Field("focusFalloff", &MobileDepthOfField::focusFalloff)
      .Field("blurAlpha", &MobileDepthOfField::blurAlpha);
}

void MobileDepthOfField::Awake() {
  // A copy that fails to claim the instance leaves here, so it neither switches on the depth
  // texture nor makes a material.
  if (!ClaimInstance(false)) return;
  cam = GetComponent<engine::Camera>();
  // The blur reads the scene depth; the camera keeps drawing colour as before.
  if (cam) cam->depthTexture = true;
  // If the shader can't be found either, ownMaterial_ stays null and EffectMaterial returns null.
  if (!dofMaterial && engine().assets().HasLoader<engine::Shader>())
    if (auto shader = engine::Shader::Find(engine().assets(), "Hidden/DepthOfField"))
      ownMaterial_ = engine::Material::Create(shader, "DepthOfField");
}

engine::Material* MobileDepthOfField::material() const {
  return dofMaterial ? dofMaterial.get() : ownMaterial_.get();
}

engine::Material* MobileDepthOfField::EffectMaterial() {
  engine::Material* m = material();
  if (!m || !isEffectOn()) return nullptr;
  m->SetFloat("_FocusDistance", focusDistance);
  m->SetFloat("_FocusRange", focusRange);
  m->SetFloat("_FocusFalloff", focusFalloff);
  m->SetFloat("_BlurAlpha", blurAlpha);
  return m;
}

void MobileDepthOfField::StopTransition() {
  if (transitionRoutine.IsRunning()) StopRoutine(transitionRoutine);
  transitionRoutine = {};
}

void MobileDepthOfField::SetSettings(float distance, float range, float falloff, float alpha) {
  StopTransition();
  focusDistance = distance;
  focusRange = range;
  focusFalloff = falloff;
  blurAlpha = alpha;
}

void MobileDepthOfField::TransitionSettings(float targetDistance, float targetRange, float targetFalloff,
                                            float targetAlpha, float duration) {
  StopTransition();
  if (!isActiveAndEnabled()) {
    // No routine can run on an inactive object: the caller still gets the look it asked for.
    focusDistance = targetDistance;
    focusRange = targetRange;
    focusFalloff = targetFalloff;
    blurAlpha = targetAlpha;
    return;
  }
  transitionRoutine =
      StartRoutine(TransitionRoutine(targetDistance, targetRange, targetFalloff, targetAlpha, duration));
}

// The current focus values become the targets, so a focus pull that this call interrupts stops
// where it stands and only the strength goes on changing.
void MobileDepthOfField::FadeBlur(float targetAlpha, float duration) {
  TransitionSettings(focusDistance, focusRange, focusFalloff, targetAlpha, duration);
}

engine::Routine MobileDepthOfField::TransitionRoutine(float tDist, float tRange, float tFalloff, float tAlpha,
                                                      float duration) {
  // The start values are read once, because the fields change at each step and every step is
  // measured from the same start.
  const float sDist = focusDistance, sRange = focusRange, sFalloff = focusFalloff, sAlpha = blurAlpha;
  float elapsed = 0;
  // Real time: the focus pull keeps its pace while the game is slowed or frozen.
  while (elapsed < duration) {
    elapsed += time().unscaledDeltaTime;
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    // Smoothstep: slow at both ends, with a quarter of the time giving about 0.16 of the way and
    // half the time giving 0.5.
    const float k = t * t * (3 - 2 * t);
    focusDistance = sDist + (tDist - sDist) * k;
    focusRange = sRange + (tRange - sRange) * k;
    focusFalloff = sFalloff + (tFalloff - sFalloff) * k;
    blurAlpha = sAlpha + (tAlpha - sAlpha) * k;
    co_await engine::NextFrame();
  }
  // Sets the exact targets without rounding error. A duration of zero or less skips the loop, and
  // its division, and lands here directly.
  focusDistance = tDist;
  focusRange = tRange;
  focusFalloff = tFalloff;
  blurAlpha = tAlpha;
}

}  // namespace game
