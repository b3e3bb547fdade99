/*
 * Copies the live particles out of the particle system and turns each into a rotated quad for the
 * UI mesh. UpdateMesh, called by the UI system before canvases render, only marks the vertices
 * dirty; OnPopulateMesh does the building when the UI asks for it. The listener lives from
 * OnEnable to OnDisable, and Awake must have looked up the components before the mesh or the
 * texture has anything to show.
 */
#include "game/effects/UIParticleFixed.h"

#include <cmath>
#include <numbers>
#include <span>

#include "engine/render/Material.h"
#include "engine/ui/UiSystem.h"

namespace game {

void UIParticleFixed::Reflect(engine::TypeBuilder<UIParticleFixed>& t) { ReflectGraphic(t); }

void UIParticleFixed::Awake() {
  Graphic::Awake();
  _pSystem = GetComponent<engine::ParticleSystem>();
  _pRenderer = GetComponent<engine::ParticleSystemRenderer>();
  if (_pRenderer) _pRenderer->SetEnabled(false);
}

void UIParticleFixed::OnEnable() {
  Graphic::OnEnable();
  if (engine::UiSystem* system = ui())
    willRenderListener_ = system->onWillRenderCanvases.AddListener([this] { UpdateMesh(); });
}

void UIParticleFixed::OnDisable() {
  Graphic::OnDisable();
  if (engine::UiSystem* system = ui(); system && willRenderListener_)
    system->onWillRenderCanvases.RemoveListener(willRenderListener_);
  // Zero means no listener, so a second OnDisable removes nothing.
  willRenderListener_ = 0;
}

const engine::Texture* UIParticleFixed::mainTexture() const {
  if (_pRenderer)
    if (const engine::Material* m = _pRenderer->sharedMaterial()) return m->mainTexture.get();
  return nullptr;  // the UI's plain white
}

void UIParticleFixed::UpdateMesh() {
  if (_pSystem && _pSystem->isPlaying()) SetVerticesDirty();
}

void UIParticleFixed::OnPopulateMesh(engine::VertexHelper& vh, const engine::Rect&) {
  vh.Clear();
  if (!_pSystem) return;
  const size_t capacity = static_cast<size_t>(std::max(_pSystem->maxParticles, 0));
  // The buffer only grows, so rebuilding each frame does not resize it once it holds maxParticles.
  if (_particles.size() < capacity) _particles.resize(capacity);
  const int n = _pSystem->GetParticles(std::span<engine::Particle>(_particles));
  if (n == 0) return;
  static constexpr engine::Vec2 kCorners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  static constexpr engine::Vec2 kUVs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < n; ++i) {
    const engine::Particle& p = _particles[static_cast<size_t>(i)];
    const float a = p.size / 2;
    const float theta = p.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(theta), sn = std::sin(theta);
    const int first = vh.currentVertCount();
    // The UI is flat: depth (a burst in every direction has some) would only push quads past the
    // canvas's clipping planes.
    const engine::Vec3 centre(p.position.x, p.position.y, 0);
    for (int k = 0; k < 4; ++k) {
      const float px = kCorners[k].x * a, qy = kCorners[k].y * a;
      // Turns the corner about the centre: size 10 at 90 degrees takes (-5, -5) to (5, -5).
      const engine::Vec3 offset(px * cs - qy * sn, px * sn + qy * cs, 0);
      vh.AddVert(centre + offset, p.color, kUVs[k]);
    }
    // Both triangles index from this quad's first vertex and share its diagonal.
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first + 2, first + 3, first);
  }
}

}  // namespace game
