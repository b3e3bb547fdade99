/*
 * Draws one quad over the rectangle, turning uvRect's origin and extent into two opposite texture
 * corners, and reports when uvRect has changed since it last looked.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"

namespace engine {

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  ReflectGraphic(t);
  t.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

bool RawImage::MeshInputsChanged() {
  // builtUv_ starts at -1 throughout, so the default uvRect counts as a change on the first call.
  if (builtUv_ == uvRect) return false;
  builtUv_ = uvRect;
  return true;
}

void RawImage::OnPopulateMesh(VertexHelper& vh, const Rect& r) {
  vh.AddQuad(r.min, r.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, color);
}

}  // namespace engine
