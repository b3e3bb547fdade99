/*
 * Describes the capsule volume to the reflection system: its direction names and its fields, with
 * isTrigger added by the base class through ReflectCollider.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/assets/Reflection.h"

namespace engine {

const std::vector<std::pair<CapsuleCollider::Direction, const char*>>& EnumNamesOf(
    CapsuleCollider::Direction) {
  // A function-local static, so the returned reference stays valid for as long as callers may keep
  // it.
  static const std::vector<std::pair<CapsuleCollider::Direction, const char*>> names = {
      {CapsuleCollider::Direction::X, "X"},
      {CapsuleCollider::Direction::Y, "Y"},
      {CapsuleCollider::Direction::Z, "Z"}};
  return names;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  ReflectCollider(t);
  t.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
