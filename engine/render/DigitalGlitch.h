#pragma once
// A digital-glitch screen effect: blocks of the image shift sideways, colour channels split and
// scan lines jitter, more as intensity rises from 0 to 1. Off (a plain copy) at intensity 0.
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Material.h"

namespace engine {

class DigitalGlitch : public CameraEffect {
 public:
  float intensity = 0;

  static void Reflect(TypeBuilder<DigitalGlitch>& t) { t.Field("intensity", &DigitalGlitch::intensity); }
  void Awake() override;
  Material* EffectMaterial() override;
  Material* material() const { return material_.get(); }

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace engine
