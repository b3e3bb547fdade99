#pragma once
// The look of the ParticleSystem on the same object: its material (main texture and colour).
#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class ParticleSystemRenderer : public Component {
 public:
  AssetRef<Material> material;

  static void Reflect(TypeBuilder<ParticleSystemRenderer>& t) {
    t.Field("material", &ParticleSystemRenderer::material);
  }
  Material* sharedMaterial() const { return material.get(); }
};

}  // namespace engine
