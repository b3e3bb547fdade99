/*
 * Ties the game's component classes to the engine and checks that the main scene can run the game.
 * RegisterGameComponents hands the engine a class and a text name for each component, then links
 * the template field "prefabName" to the drone catalogue's folder so that a background load can
 * follow it. MissingMainSceneManagers works on live objects instead: it asks three managers for
 * their current instance and names those that have none. Registration has to come before a scene
 * that uses these components is loaded, and the check makes sense only once the main scene is
 * there.
 */
#include "game/GameModule.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "game/effects/CameraGrayscale.h"
#include "game/effects/EffectPool.h"
#include "game/effects/ExhaustSmoke.h"
#include "game/effects/HeightmapTerrain.h"
#include "game/effects/MobileDepthOfField.h"
#include "game/effects/SpyCameraEffect.h"
#include "game/effects/UIParticleFixed.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/JuicyButton.h"
#include "game/garage/CustomizationManager.h"
#include "game/garage/DroneSpecsUI.h"
#include "game/garage/GarageHangar.h"
#include "game/garage/GarageManager.h"
#include "game/garage/UpgradeManager.h"
#include "game/menus/LaunchPulse.h"
#include "game/menus/LoadingScreenManager.h"
#include "game/menus/LockedButtonHelper.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/TopBarCounters.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionComponents.h"
#include "game/mission/drones/DroneData.h"
#include "game/mission/drones/DronePart.h"
#include "game/progression/ChallengeManager.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/PromotionUI.h"
#include "game/progression/RankCarousel.h"
#include "game/save/SaveManager.h"
#include "game/shop/AdManager.h"
#include "game/shop/ShopDiamondAdButton.h"
#include "game/shop/ShopItemUI.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SpecialOfferManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/world/DefenseManager.h"
#include "game/world/FinalTarget.h"
#include "game/world/FloatingArrow.h"
#include "game/world/LevelButtonManager.h"
#include "game/world/LevelEnvironment.h"
#include "game/world/LevelInfoUI.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSpawner.h"
#include "game/world/MissileBehavior.h"
#include "game/world/MissileSpawner.h"
#include "game/world/MissionManager.h"
#include "game/world/PathAnimator.h"
#include "game/world/ReplaySystem.h"

namespace game {

// A new component needs its header included above and a line here, because the template call works
// on the class itself. Types left out stay unknown to scene data unless something else registers
// them, as RegisterMissionComponents does for its own.
void RegisterGameComponents() {
  // Each subsystem registers its own component types here.
  engine::RegisterComponent<SaveManager>("SaveManager");
  // The class and the text are independent: the compiler checks the first but not the second.
  // Renaming a class therefore must not change its string unless the scene data that uses the name
  // changes with it.
  engine::RegisterComponent<AudioManager>("AudioManager");
  engine::RegisterComponent<HapticManager>("HapticManager");
  engine::RegisterComponent<JuicyButton>("JuicyButton");
  // A plain call among the registrations: the types it covers are listed in that function, not
  // here. DroneController, which MissingMainSceneManagers looks for, has no line of its own in
  // this list.
  RegisterMissionComponents();
  engine::RegisterComponent<DronePart>("DronePart");
  engine::RegisterComponent<DefenseManager>("DefenseManager");
  engine::RegisterComponent<MissileSpawner>("MissileSpawner");
  engine::RegisterComponent<MissileBehavior>("MissileBehavior");
  engine::RegisterComponent<FinalTarget>("FinalTarget");
  engine::RegisterComponent<FloatingArrow>("FloatingArrow");
  engine::RegisterComponent<MissionManager>("MissionManager");
  engine::RegisterComponent<PathAnimator>("PathAnimator");
  engine::RegisterComponent<LevelSpawner>("LevelSpawner");
  engine::RegisterComponent<LevelEnvironment>("LevelEnvironment");
  engine::RegisterComponent<LevelManager>("LevelManager");
  engine::RegisterComponent<LevelButtonManager>("LevelButtonManager");
  engine::RegisterComponent<LevelInfoUI>("LevelInfoUI");
  engine::RegisterComponent<MenuManager>("MenuManager");
  engine::RegisterComponent<TopBarCounters>("TopBarCounters");
  engine::RegisterComponent<LockedButtonHelper>("LockedButtonHelper");
  engine::RegisterComponent<LaunchPulse>("LaunchPulse");
  engine::RegisterComponent<LoadingScreenManager>("LoadingScreenManager");
  engine::RegisterComponent<SettingsManager>("SettingsManager");
  engine::RegisterComponent<MobileDepthOfField>("MobileDepthOfField");
  engine::RegisterComponent<EnergyManager>("EnergyManager");
  engine::RegisterComponent<ChallengeManager>("ChallengeManager");
  engine::RegisterComponent<GarageManager>("GarageManager");
  engine::RegisterComponent<GarageHangar>("GarageHangar");
  engine::RegisterComponent<UpgradeManager>("UpgradeManager");
  engine::RegisterComponent<CustomizationManager>("CustomizationManager");
  engine::RegisterComponent<DroneSpecsUI>("DroneSpecsUI");
  engine::RegisterComponent<RankCarousel>("RankCarousel");
  engine::RegisterComponent<PromotionUI>("PromotionUI");
  engine::RegisterComponent<ProfileManager>("ProfileManager");
  engine::RegisterComponent<ShopManager>("ShopManager");
  engine::RegisterComponent<ShopItemUI>("ShopItemUI");
  engine::RegisterComponent<SpecialOfferManager>("SpecialOfferManager");
  engine::RegisterComponent<AdManager>("AdManager");
  engine::RegisterComponent<ShopDiamondAdButton>("ShopDiamondAdButton");
  // A scene may do without this one: EffectPool::Spawn and Despawn then instantiate and destroy,
  // so the check below does not ask for it.
  engine::RegisterComponent<EffectPool>("EffectPool");
  engine::RegisterComponent<ExhaustSmoke>("ExhaustSmoke");
  engine::RegisterComponent<HeightmapTerrain>("HeightmapTerrain");
  engine::RegisterComponent<UIParticleFixed>("UIParticleFixed");
  engine::RegisterComponent<ReplaySystem>("ReplaySystem");
  // Its Reflect adds no fields, so there is nothing to set from scene data; the shader name is a
  // constant of the class.
  engine::RegisterComponent<CameraGrayscale>("CameraGrayscale");
  engine::RegisterComponent<SpyCameraEffect>("SpyCameraEffect");
  engine::RegisterComponent<TutorialManager>("TutorialManager");
  // The chosen drone is spawned from the catalogue by name: a background scene load then reads its
  // clips ahead with the scene's own.
  engine::Assets::FollowTemplateField("prefabName", DroneData::kTemplateFolder);
}

// Nothing is cached: each call looks at the instances as they are at that moment, so a result from
// before a scene change says nothing about the scene after it.
std::string MissingMainSceneManagers() {
  // Without the save nothing the player wins is kept; without the mission controller or the menu
  // there is no game to play.
  std::string missing;
  // Each entry pairs a bool with a C string, so all three deduce to the same pair type, which the
  // braced list needs. The list's order is the order in the message. The separator depends on
  // whether a name was already added: with SaveManager and MenuManager absent, the first adds
  // "SaveManager", DroneController is skipped, and the last adds ", MenuManager", giving
  // "SaveManager, MenuManager". The std::string around the separator is what makes + join text,
  // since two C strings cannot be added.
  for (auto [present, name] : {std::pair{SaveManager::Instance() != nullptr, "SaveManager"},
                               std::pair{DroneController::Instance() != nullptr, "DroneController"},
                               std::pair{MenuManager::Instance() != nullptr, "MenuManager"}})
    if (!present) missing += std::string(missing.empty() ? "" : ", ") + name;
  return missing;
}

}  // namespace game
