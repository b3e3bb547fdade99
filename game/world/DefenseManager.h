#pragma once
// The air defence's on/off switch, one per main scene. The mission controller throws it at launch,
// at the end of a flight, at each intermediate hit and at victory; the missile spawner reads it.
// It also keeps the scene's tally of launches and dodges for the state dump.
#include <cstdint>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class JsonWriter;
}

namespace game {

class MissileBehavior;

class DefenseManager : public engine::Component, public engine::SingleInstance<DefenseManager> {
 public:
  bool canShoot = true;

  // Runtime tallies of this scene (never saved).
  int32_t missilesLaunched = 0;
  int32_t dodges = 0;

  static void Reflect(engine::TypeBuilder<DefenseManager>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void NoteDodge() { ++dodges; }
  void PauseDefense();
  // Refused on the tutorial level and without a save manager: the first level never has missiles.
  void ResumeDefense();
  // Every live missile goes (pooled ones back to their pool).
  void ClearAllActiveMissiles();
  // Missiles flying now.
  int CountActiveMissiles();

  // The enemy missiles in the air now, kept by the missiles themselves as they start and end: the
  // drone's warnings read this list instead of walking the scene each frame.
  const std::vector<MissileBehavior*>& LiveMissiles() const { return liveMissiles_; }
  void AddLiveMissile(MissileBehavior* missile);
  void RemoveLiveMissile(MissileBehavior* missile);

 private:
  void WriteState(engine::JsonWriter& w);
  bool stateWriterAdded_ = false;
  std::vector<MissileBehavior*> liveMissiles_;
};

}  // namespace game
