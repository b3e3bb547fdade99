/*
 * Holds a material's parameters and builds materials from YAML files. Named values sit in vectors
 * of pairs searched through FindNamed, while "_Color" and "_MainTex" are routed to the public
 * members, so both ways of access see one value. Loading runs from the registered loader into
 * LoadMaterialFile, which starts with a material that has no shader, fills it key by key and looks
 * the shader up last.
 */
#include "engine/render/Material.h"

#include <atomic>

#include "engine/assets/Assets.h"
#include "engine/assets/YamlData.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Starts at 1; the atomic increment gives materials made on different threads different numbers.
std::atomic<uint32_t> nextMaterialId{1};

// Linear search that returns list.end() when the name is absent. V is deduced as const in the
// getters, so one template yields both iterator kinds.
template <class V>
auto FindNamed(V& list, std::string_view name) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->first == name) return it;
  return list.end();
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : name(std::move(name)), shader_(std::move(shader)), id_(nextMaterialId++) {}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader, std::string name) {
  return std::make_shared<Material>(std::move(shader), std::move(name));
}

// Overwrites an existing entry in place, so a name occurs at most once and entries keep the order
// in which they were first set.
void Material::SetFloat(std::string_view n, float value) {
  if (auto it = FindNamed(floats_, n); it != floats_.end())
    it->second = value;
  else
    floats_.emplace_back(std::string(n), value);
}

float Material::GetFloat(std::string_view n, float fallback) const {
  auto it = FindNamed(floats_, n);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view n) const { return FindNamed(floats_, n) != floats_.end(); }

void Material::SetColor(std::string_view n, const Color& value) {
  if (n == "_Color") {
    color = value;
    return;
  }
  if (auto it = FindNamed(colors_, n); it != colors_.end())
    it->second = value;
  else
    colors_.emplace_back(std::string(n), value);
}

Color Material::GetColor(std::string_view n) const {
  if (n == "_Color") return color;
  auto it = FindNamed(colors_, n);
  return it == colors_.end() ? Color::Black() : it->second;
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
  if (n == "_MainTex") {
    mainTexture = std::move(texture);
    return;
  }
  if (auto it = FindNamed(textures_, n); it != textures_.end())
    it->second = std::move(texture);
  else
    textures_.emplace_back(std::string(n), std::move(texture));
}

// Null means either no entry or an entry holding null. The pointer is borrowed: the material's
// shared_ptr keeps the texture alive only until it is replaced.
Texture* Material::GetTexture(std::string_view n) const {
  if (n == "_MainTex") return mainTexture.get();
  auto it = FindNamed(textures_, n);
  return it == textures_.end() ? nullptr : it->second.get();
}

// An override wins, then the shader's queue, then Opaque for a material with no shader. Zero in
// queueOverride_ means none is set.
RenderQueue Material::queue() const {
  if (queueOverride_) return static_cast<RenderQueue>(queueOverride_);
  return shader_ ? shader_->queue : RenderQueue::Opaque;
}

void Material::RegisterLoader(Assets& assets) {
  assets.RegisterLoader<Material>([](Assets& a, const std::string& path) -> std::shared_ptr<Material> {
    // A broken material file leaves its objects undrawn with a message naming file and line,
    // instead of ending the game over a look.
    try {
      // Only DataError is caught below; other exceptions pass on to whoever asked for the
      // material.
      return LoadMaterialFile(a, path);
    } catch (const DataError& e) {
      Log::Error(e.what());
      return nullptr;
    }
  });
}

std::shared_ptr<Material> Material::LoadMaterialFile(Assets& a, const std::string& path) {
  {
    std::filesystem::path file = a.Resolve(path);
    if (file.empty()) return nullptr;
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still goes on to the
    // parser. The error_code overload reports file system errors without throwing.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found)
      return nullptr;
    const YAML::Node root = ParseYamlFile(file, path);
    ReadContext ctx(path, &a);
    if (!root.IsMap())
      ctx.Fail(AsData(root), "a material file is a map (shader, color, texture, floats, ...)");
    std::string shaderName = "Lit";
    // Keys may come in any order, so the shader's name waits in shaderName until the loop is done.
    std::shared_ptr<Material> m = Create(nullptr, path);
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string key = it->first.Scalar();
      const YAML::Node v = it->second;
      if (key == "shader") {
        Codec<std::string>::Read(AsData(v), shaderName, ctx);
      } else if (key == "color") {
        Codec<Color>::Read(AsData(v), m->color, ctx);
      } else if (key == "texture") {
        std::string tex;
        Codec<std::string>::Read(AsData(v), tex, ctx);
        if (!tex.empty()) m->mainTexture = a.Load<Texture>(tex);
      } else if (key == "textureScale") {
        Codec<Vec2>::Read(AsData(v), m->mainTextureScale, ctx);
      } else if (key == "textureOffset") {
        Codec<Vec2>::Read(AsData(v), m->mainTextureOffset, ctx);
      } else if (key == "floats" || key == "colors" || key == "textures") {
        if (!v.IsMap()) ctx.Fail(AsData(v), "expected a map of parameter names to values");
        for (auto p = v.begin(); p != v.end(); ++p) {
          const std::string name = p->first.Scalar();
          if (key == "floats") {
            float f = 0;
            Codec<float>::Read(AsData(p->second), f, ctx);
            m->SetFloat(name, f);
          } else if (key == "colors") {
            Color c;
            Codec<Color>::Read(AsData(p->second), c, ctx);
            // A "_Color" entry lands in m->color, the same place as the color key, so whichever
            // comes later in the file wins.
            m->SetColor(name, c);
          } else {
            std::string tex;
            Codec<std::string>::Read(AsData(p->second), tex, ctx);
            m->SetTexture(name, a.Load<Texture>(tex));
          }
        }
      } else if (key == "queue") {
        std::string q;
        Codec<std::string>::Read(AsData(v), q, ctx);
        if (q == "opaque")
          m->SetQueue(RenderQueue::Opaque);
        else if (q == "transparent")
          m->SetQueue(RenderQueue::Transparent);
        else if (q == "overlay")
          m->SetQueue(RenderQueue::Overlay);
        else
          ctx.Fail(AsData(v), "queue is opaque, transparent or overlay");
      } else {
        ctx.Fail(
            AsData(it->first),
            "unknown material key '" + key +
                "' (shader, color, texture, textureScale, textureOffset, floats, colors, textures, queue)");
      }
    }
    // Unlike a missing file, an unknown shader still returns a material, with its other values
    // kept, and SetShader can supply one later.
    m->SetShader(Shader::Find(a, shaderName));
    if (!m->shader())
      Log::Warn("material '", path, "': no shader named '", shaderName, "'; it draws nothing");
    return m;
  }
}

}  // namespace engine
