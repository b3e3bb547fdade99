/*
 * Builds sprites from a texture, a pixel region and slicing borders, and turns sprite pixels into
 * texture coordinates. The path loader takes the texture from the asset system, reads the optional
 * description beside it and ends in the same Create as direct callers, so regions from files are
 * clamped too. A missing texture gives a null sprite, while a bad description costs only the
 * region and the borders.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/assets/YamlData.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  const Vec4 full(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), full);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec4 rect, Vec4 border) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // The origin is clamped before the size, because the size may only cover what remains beyond it:
  // on a texture 100 pixels wide, x 80 with width 50 becomes width 20.
  rect.x = Clamp(rect.x, 0.0f, w);
  rect.y = Clamp(rect.y, 0.0f, h);
  rect.z = Clamp(rect.z, 0.0f, w - rect.x);
  rect.w = Clamp(rect.w, 0.0f, h - rect.y);
  s->texture = std::move(texture);
  s->rect = rect;
  s->border = glm::max(border, Vec4(0));
  return s;
}

Vec2 Sprite::UvAt(Vec2 p) const {
  if (!texture) return Vec2(0);
  return {(rect.x + p.x) / static_cast<float>(texture->width()),
          (rect.y + p.y) / static_cast<float>(texture->height())};
}

void Sprite::RegisterLoader(Assets& assets) {
  assets.RegisterLoader<Sprite>([](Assets& a, const std::string& path) -> std::shared_ptr<Sprite> {
    auto texture = a.Load<Texture>(path);
    if (!texture) return nullptr;
    Vec4 rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    Vec4 border(0);
    const std::string description = path + ".sprite.yaml";
    const std::filesystem::path meta = a.Resolve(description);
    std::error_code ec;
    // A description is optional; one that is there but is no file to read is said so.
    if (!meta.empty() &&
        std::filesystem::symlink_status(meta, ec).type() != std::filesystem::file_type::not_found) {
      // A broken description keeps the whole picture unsliced rather than losing the sprite.
      try {
        const YAML::Node n = ParseYamlFile(meta, description);
        ReadContext ctx(description, &a);
        if (!n.IsMap()) ctx.Fail(AsData(n), "a sprite description is a map (rect, border)");
        if (const YAML::Node v = n["rect"]) Codec<Vec4>::Read(AsData(v), rect, ctx);
        if (const YAML::Node v = n["border"]) Codec<Vec4>::Read(AsData(v), border, ctx);
      } catch (const DataError& e) {
        Log::Warn(e.what(), "; the sprite shows the whole picture");
        // Both are reset because rect may already have been read when border fails.
        rect = Vec4(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        border = Vec4(0);
      }
    }
    return Sprite::Create(texture, rect, border);
  });
}

}  // namespace engine
