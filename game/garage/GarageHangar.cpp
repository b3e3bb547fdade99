#include "game/garage/GarageHangar.h"

#include "engine/core/GameObject.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"

namespace game {

void GarageHangar::Reflect(engine::TypeBuilder<GarageHangar>& t) {
  t.Field("drone", &GarageHangar::drone).Field("displayPoint", &GarageHangar::displayPoint);
}

void GarageHangar::Awake() { ClaimInstance(/*keepAcrossScenes=*/false); }

void GarageHangar::Start() {
  if (!drone) drone = DroneController::Instance();
}

void GarageHangar::Update() { PlaceDrone(); }

void GarageHangar::PlaceDrone() {
  if (!drone || !displayPoint) return;
  const MenuManager* menu = MenuManager::Instance();
  const bool show = menu && menu->IsGarageOpen() && drone->currentState == DroneController::GameState::InMenu;
  if (show) {
    const engine::Transform& point = displayPoint->transform();
    drone->transform().SetPositionAndRotation(point.position(), point.rotation());
    parked_ = true;
  } else if (parked_) {
    parked_ = false;
    drone->PlaceOnStartPoint();
  }
}

}  // namespace game
