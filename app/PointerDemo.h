#pragma once
// The demo scene's one behaviour: counts presses of the primary pointer, turns its object towards
// the last one, and reports both in the state dump. It shows the loop end to end (input, frames,
// scene data, state) without any of the game.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace app {

class PointerDemo : public engine::Component {
 public:
  float turnSpeed = 180;  // degrees a second towards the last press
  int presses = 0;
  engine::Vec2 lastPress{0};

  static void Reflect(engine::TypeBuilder<PointerDemo>& t) { t.Field("turnSpeed", &PointerDemo::turnSpeed); }
  static void Register();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace app
