/*
 * Adds the texture to the reflected fields that graphics have in common.
 */
#include "engine/ui/UiMesh.h"

#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"

namespace engine {

void UiMesh::Reflect(TypeBuilder<UiMesh>& t) {
  ReflectGraphic(t);
  t.Field("texture", &UiMesh::texture);
}

}  // namespace engine
