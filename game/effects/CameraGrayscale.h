#pragma once
// The grey look of the surveillance camera: the image of the camera on the same object is copied
// through the "Hidden/CCTVGrayscale" shader. Without that shader the image stays in colour.
//
// The material is made when the camera first comes on (Awake), not at its start: a camera switched
// on in the middle of a frame draws that frame before its components start, and that first image
// must already be grey.
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Material.h"

namespace game {

class CameraGrayscale : public engine::CameraEffect {
 public:
  static constexpr const char* kShaderName = "Hidden/CCTVGrayscale";

  // Made from the shader; null when the shader is missing.
  std::shared_ptr<engine::Material> grayscaleMat;

  static void Reflect(engine::TypeBuilder<CameraGrayscale>&) {}

  void Awake() override;
  engine::Material* EffectMaterial() override { return grayscaleMat.get(); }
};

}  // namespace game
