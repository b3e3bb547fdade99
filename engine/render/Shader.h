#pragma once
// A GLSL ES 3.00 program in one file, looked up by name under assets/shaders/ ("Lit" is
// shaders/Lit.shader, "Hidden/CCTVGrayscale" is shaders/Hidden/CCTVGrayscale.shader).
//
// File layout: optional render-state lines, then "#vertex" and "#fragment" sections. The renderer
// puts its common declarations (attributes, built-in uniforms, lighting, shadows and fog helpers)
// in front of each section, so a shader only writes its own code. Render-state lines:
//   #queue opaque | transparent | overlay   (default opaque)
//   #blend off | alpha | additive           (default off)
//   #zwrite on | off                        (default on; off for transparent)
//   #cull back | off                        (default back)
//   #lit                                    (reads the light, shadows and fog)
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/GpuHandle.h"

namespace engine {

class Assets;

enum class RenderQueue { Opaque = 2000, Transparent = 3000, Overlay = 4000 };
enum class BlendMode { Off, Alpha, Additive };

class Shader {
 public:
  // Parses source; null with a logged reason (name and line) when a section is missing or a
  // state line is unknown.
  static std::shared_ptr<Shader> Parse(std::string name, std::string_view source);
  // Makes engine.assets().Load<Shader>("Lit") read shaders/Lit.shader.
  static void RegisterLoader(Assets& assets);
  // The shader of that name, or null (logged once) when there is none.
  static std::shared_ptr<Shader> Find(Assets& assets, const std::string& name);

  const std::string& name() const { return name_; }
  const std::string& vertexSource() const { return vertex_; }
  const std::string& fragmentSource() const { return fragment_; }
  RenderQueue queue = RenderQueue::Opaque;
  BlendMode blend = BlendMode::Off;
  bool zWrite = true;
  bool cullBack = true;
  bool lit = false;

  // Set by the GL renderer once it compiled the program (0: not yet, or it failed).
  uint32_t program = 0;
  bool compileFailed = false;
  std::weak_ptr<GpuReleaseQueue> owner;
  // A process-unique number, used to sort draws by program.
  uint32_t id() const { return id_; }

 private:
  Shader(std::string name, std::string vertex, std::string fragment);
  std::string name_;
  std::string vertex_;
  std::string fragment_;
  uint32_t id_;
};

}  // namespace engine
