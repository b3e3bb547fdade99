/*
 * Fetches the glitch material once in Awake and refreshes its settings whenever the effect is
 * asked for it.
 */
#include "engine/render/DigitalGlitch.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"

namespace engine {

void DigitalGlitch::Awake() {
  // If the loader or shader is absent, material_ stays empty and EffectMaterial returns null.
  if (engine().assets().HasLoader<Shader>())
    if (auto shader = Shader::Find(engine().assets(), "Hidden/DigitalGlitch"))
      material_ = Material::Create(shader, "DigitalGlitch");
}

Material* DigitalGlitch::EffectMaterial() {
  if (!material_ || intensity <= 0) return nullptr;
  material_->SetFloat("intensity", Clamp01(intensity));
  material_->SetFloat("_Seed", static_cast<float>(time().unscaledTime));
  return material_.get();
}

}  // namespace engine
