#pragma once
// A shader with its parameters: colour, main texture and named floats, colours and textures.
// Loaded from YAML material files (engine.assets().Load<Material>("materials/Ground.mat")):
//   shader: Lit
//   color: [0.4, 0.6, 0.3]
//   texture: sprites/ground.png
//   textureScale: [4, 4]
//   floats: { _Glossiness: 0.2 }
//   queue: transparent        # optional; the shader's queue otherwise
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Assets;

class Material {
 public:
  static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader, std::string name = "Material");
  static void RegisterLoader(Assets& assets);

  Material(std::shared_ptr<Shader> shader, std::string name);

  std::string name;
  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  // "_Color" and "_MainTex".
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureScale{1, 1};
  Vec2 mainTextureOffset{0, 0};

  // Named parameters, read by the shader as uniforms of the same name.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  Texture* GetTexture(std::string_view name) const;

  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
  const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const { return textures_; }

  // The draw order: the shader's queue unless set here.
  RenderQueue queue() const;
  void SetQueue(RenderQueue q) { queueOverride_ = static_cast<int>(q); }
  bool transparent() const { return queue() >= RenderQueue::Transparent; }
  // A process-unique number, used to sort draws by material.
  uint32_t id() const { return id_; }

 private:
  static std::shared_ptr<Material> LoadMaterialFile(Assets& assets, const std::string& path);
  std::shared_ptr<Shader> shader_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
  int queueOverride_ = 0;
  uint32_t id_;
};

}  // namespace engine
