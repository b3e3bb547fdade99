/*
 * Makes the grey material in Awake, keeping one already set and leaving it null when the shader
 * cannot be had.
 */
#include "game/effects/CameraGrayscale.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Shader.h"

namespace game {

void CameraGrayscale::Awake() {
  if (grayscaleMat || !engine().assets().HasLoader<engine::Shader>()) return;
  if (auto shader = engine::Shader::Find(engine().assets(), kShaderName))
    grayscaleMat = engine::Material::Create(std::move(shader), "CCTVGrayscale");
}

}  // namespace game
