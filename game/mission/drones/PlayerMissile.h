#pragma once
// A missile fired by the UCAV at its aim point: it flies straight there, bursts on the first volume
// it meets or at the point, and damages every standing target with a collider inside its blast (a
// premium missile destroys it, a normal one takes half its health per collider). A missile that
// has flown its lifetime bursts where it is, so none can hold the mission open by flying on.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerMissile : public engine::Component {
 public:
  float speed = 120;
  float blastRadius = 25;
  bool isPremiumMissile = false;
  engine::TemplateRef explosionVFX;
  engine::Vec3 targetPosition{0};
  bool isLaunched = false;
  // Seconds of flight after which the missile bursts wherever it is.
  float maxLifetime = 6;
  // Seconds the explosion effect stays in the scene.
  float explosionLifetime = 4;

  static void Reflect(engine::TypeBuilder<PlayerMissile>& t);

  void Launch(engine::Vec3 tPos);
  void Update() override;
  void Explode();

  float age() const { return age_; }

 private:
  float age_ = 0;
  bool exploded_ = false;
  std::vector<engine::RaycastHit> hits_;
  std::vector<engine::Collider*> blast_;
};

}  // namespace game
