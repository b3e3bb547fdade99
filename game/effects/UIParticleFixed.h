#pragma once
// Draws the particles of the particle effect on its object as part of a UI canvas, so sparks or
// confetti sit between UI elements, sort and mask with them. While the effect plays, the mesh is
// rebuilt before each canvas render with one textured quad per live particle; the effect's own
// renderer is switched off so the particles are not drawn twice. Particle positions are taken as
// positions in the graphic's own space (UI units), so the effect simulates in local space.
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/Graphic.h"

namespace game {

class UIParticleFixed : public engine::Graphic {
 public:
  engine::ParticleSystem* _pSystem = nullptr;
  engine::ParticleSystemRenderer* _pRenderer = nullptr;
  std::vector<engine::Particle> _particles;

  static void Reflect(engine::TypeBuilder<UIParticleFixed>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  const engine::Texture* mainTexture() const override;

  void UpdateMesh();

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh, const engine::Rect& r) override;

 private:
  int willRenderListener_ = 0;
};

}  // namespace game
