/*
 * Registers the component with the RenderSystem while it is enabled, and finds the mesh source
 * beside it on demand.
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
  // A found filter is cached until its destruction is requested; a failed lookup isn't, so a
  // MeshFilter added later is still found.
  if (!filter_ || filter_->IsDestroyRequested()) filter_ = GetComponent<MeshFilter>();
  return filter_;
}

void MeshRenderer::OnEnable() {
  if (auto* r = engine().GetSystem<RenderSystem>()) r->AddRenderer(this);
}
void MeshRenderer::OnDisable() {
  filter_ = nullptr;
  if (auto* r = engine().GetSystem<RenderSystem>()) r->RemoveRenderer(this);
}

}  // namespace engine
