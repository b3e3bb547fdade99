/*
 * Registers the box's own fields for reflection, after ReflectCollider has run.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/Reflection.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  ReflectCollider(t);
  t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace engine
