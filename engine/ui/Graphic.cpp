/*
 * Gives graphics a default mesh: one quad filling the rectangle.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::OnPopulateMesh(VertexHelper& vh, const Rect& r) {
  vh.AddQuad(r.min, r.max(), Vec2(0), Vec2(1), color);
}

}  // namespace engine
