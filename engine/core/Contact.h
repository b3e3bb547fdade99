#pragma once
#include "engine/math/Math.h"

namespace engine {

class Collider;  // engine/physics
class GameObject;

// One new touching pair, as seen from the side that receives it.
struct Contact {
  Collider* collider = nullptr;       // this side's volume
  Collider* otherCollider = nullptr;  // the other side's volume
  GameObject* otherObject = nullptr;  // the object that owns otherCollider
  Vec3 point{0};                      // a world point of the contact
  Vec3 normal{0};                     // world normal pointing from the other side to this one
  float relativeSpeed = 0;            // closing speed along the normal, units per second
  bool isTrigger = false;             // either volume is a trigger
};

}  // namespace engine
