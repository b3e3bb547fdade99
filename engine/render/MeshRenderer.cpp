/*
 * Keeps the component registered with the RenderSystem while it is enabled, and answers questions
 * about its mesh through a MeshFilter pointer that is looked up on demand and dropped on disable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

MeshFilter* MeshRenderer::filter() const {
  // The cached pointer is replaced once its filter is marked for destruction; while nothing is
  // cached, the lookup repeats on each call.
  if (!filter_ || filter_->IsDestroyRequested()) filter_ = GetComponent<MeshFilter>();
  return filter_;
}

bool MeshRenderer::WorldBoundsCorners(std::array<Vec3, 8>& out) const {
  const MeshFilter* f = filter();
  const Mesh* mesh = f ? f->GetMesh() : nullptr;
  if (!mesh) return false;
  const Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
  // Bits 0, 1 and 2 of i choose the high x, y and z, so i = 5 gives (hi.x, lo.y, hi.z).
  for (int i = 0; i < 8; ++i)
    out[static_cast<size_t>(i)] =
        transform().TransformPoint(Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
  return true;
}

void MeshRenderer::OnEnable() {
  if (auto* r = engine().GetSystem<RenderSystem>()) r->AddRenderer(this);
}
void MeshRenderer::OnDisable() {
  filter_ = nullptr;
  if (auto* r = engine().GetSystem<RenderSystem>()) r->RemoveRenderer(this);
}

}  // namespace engine
