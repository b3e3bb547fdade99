/*
 * Keeps one flag that says whether missiles may be launched, next to the scene's tallies and a
 * list of missiles in flight. Start, PauseDefense and ResumeDefense set the flag, and level 0
 * keeps it off. The list is filled and emptied by its callers, while clearing and counting go by
 * the "Missile" tag instead.
 */
#include "game/world/DefenseManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "game/save/SaveManager.h"
#include "game/world/MissileBehavior.h"

namespace game {

void DefenseManager::Reflect(engine::TypeBuilder<DefenseManager>& t) {
  t.Field("canShoot", &DefenseManager::canShoot);
}

void DefenseManager::Awake() {
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  engine().AddStateWriter("defense", [this](engine::JsonWriter& w) { WriteState(w); });
  // Set only once the instance is claimed, so a duplicate that returned early doesn't remove the
  // owner's writer in OnDestroy.
  stateWriterAdded_ = true;
}

void DefenseManager::Start() {
  const SaveManager* save = SaveManager::Instance();
  if (save && save->currentPlayingLevel == 0) canShoot = false;
}

void DefenseManager::OnDestroy() {
  if (stateWriterAdded_) engine().RemoveStateWriter("defense");
}

void DefenseManager::AddLiveMissile(MissileBehavior* missile) {
  // Room for a full sky at once, so a launch in flight never grows the list.
  if (liveMissiles_.capacity() == 0) liveMissiles_.reserve(64);
  liveMissiles_.push_back(missile);
}

// Erases every entry equal to the pointer, and does nothing when there is none.
void DefenseManager::RemoveLiveMissile(MissileBehavior* missile) { std::erase(liveMissiles_, missile); }

void DefenseManager::PauseDefense() { canShoot = false; }

void DefenseManager::ResumeDefense() {
  const SaveManager* save = SaveManager::Instance();
  if (save && save->currentPlayingLevel > 0) canShoot = true;
}

void DefenseManager::ClearAllActiveMissiles() {
  for (engine::GameObject* go : engine().FindGameObjectsWithTag("Missile")) {
    if (auto* missile = go->GetComponent<MissileBehavior>())
      missile->Despawn();
    else
      engine().Destroy(go);
  }
}

int DefenseManager::CountActiveMissiles() {
  int n = 0;
  // An object already asked to be destroyed can still be found by its tag, so it is left out.
  for (engine::GameObject* go : engine().FindGameObjectsWithTag("Missile"))
    if (!go->IsDestroyRequested()) ++n;
  return n;
}

void DefenseManager::WriteState(engine::JsonWriter& w) {
  w.BeginObject();
  w.Field("canShoot", canShoot);
  w.Field("missilesAlive", CountActiveMissiles());
  w.Field("missilesLaunched", missilesLaunched);
  w.Field("dodges", dodges);
  w.EndObject();
}

}  // namespace game
