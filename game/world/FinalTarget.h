#pragma once
// A destroyable target of a level (a building, a radar site, a vehicle, a ship). Keeps its health
// and a health bar that faces the camera, swaps the intact model for its wreck with thrown debris
// and lasting smoke when it dies, carries an indicator arrow, starts its own animation when the
// flight begins, and can be put back intact for the replay of the decisive hit.
//
// A dying target reports exactly once until it is reset: to the mission controller, which decides
// the end of the mission, to the objective counter and to the daily challenges.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class JsonWriter;
class Slider;
}  // namespace engine

namespace game {

class FinalTarget;

// Announced on the engine's event channel when a target is destroyed (before the objective
// counter hears of it); the mission pays for it and decides whether the mission is won.
struct TargetDestroyed {
  FinalTarget* target;
};

class PathAnimator;

class FinalTarget : public engine::Component {
 public:
  static constexpr float DEBRIS_MASS = 50;
  static constexpr float DEBRIS_FORCE = 1000;
  static constexpr float DEBRIS_RADIUS = 15;
  // Daily challenge kind 1: destroying enemy targets.
  static constexpr int CHALLENGE_DESTROY_TARGETS = 1;

  bool isTargetHit = false;
  engine::Ref<engine::GameObject> normalModel;
  // Its direct children are the debris pieces.
  engine::Ref<engine::GameObject> destroyedModel;
  float maxHealth = 100;
  float currentHealth = 100;
  engine::Ref<engine::Slider> healthBarSlider;
  engine::Ref<engine::GameObject> healthBarCanvas;
  engine::TemplateRef persistentSmokePrefab;
  engine::Ref<engine::GameObject> redArrowIndicator;
  engine::Ref<engine::GameObject> activeSmokeInstance;
  engine::Ref<PathAnimator> targetAnimator;
  bool animationStarted = false;

  static void Reflect(engine::TypeBuilder<FinalTarget>& t);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // The target starts along its path (once) when the drone takes to the air; the mission calls it.
  void StartPathAnimation();

  void TakeDamage(float amount);
  void ManualTriggerHit();
  // Shows the wreck; leaves isTargetHit as it is and reports nothing (the replay uses it).
  void SwapToDestroyedModel(bool throwDebris);
  // The replayed impact: the wreck shown again, the target destroyed all along (no second report).
  void ShowWreckForReplay();
  void ShowHealthBar();
  void ResetTarget();
  // The same, but a target that moves stays where it stands instead of going back to the start of
  // its path: the replay shows it struck where it was struck.
  void ResetTargetInPlace();

 private:
  struct DebrisRest {
    engine::Ref<engine::GameObject> piece;
    engine::Vec3 localPosition{0};
    engine::Quat localRotation{1, 0, 0, 0};
  };
  void ThrowDebris();
  void RestoreDebris();
  static void WriteTargets(engine::Engine& engine, engine::JsonWriter& w);
  std::vector<DebrisRest> debrisRest_;  // the wreck as built, for the replay's second throw
};

}  // namespace game
