/*
 * Lists the sphere's centre and radius for reflection, after whatever ReflectCollider adds for it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/Reflection.h"

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  ReflectCollider(t);
  t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace engine
