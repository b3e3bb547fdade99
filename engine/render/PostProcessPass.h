#pragma once
// A camera effect given as a material in scene data (a grayscale or blur pass, for instance).
#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Material.h"

namespace engine {

class PostProcessPass : public CameraEffect {
 public:
  AssetRef<Material> material;
  bool readsDepth = false;

  static void Reflect(TypeBuilder<PostProcessPass>& t) {
    t.Field("material", &PostProcessPass::material).Field("readsDepth", &PostProcessPass::readsDepth);
  }
  Material* EffectMaterial() override { return material.get(); }
  bool needsDepth() const override { return readsDepth; }
};

}  // namespace engine
