#pragma once
// The root component of a drone model template: where its customisable parts mount, which of its
// objects the flight code animates (flaps, propellers, blur discs, effects, booster) and its
// sounds. Builds the model's parts from the player's saved choices.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioClip;
class ParticleSystem;
}  // namespace engine

namespace game {

class DroneBody : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using Clip = engine::AssetRef<engine::AudioClip>;

  bool isUCAV = false;
  bool isQuadcopter = false;

  // Mount points of the part categories.
  ObjRef bodyMount, engineMount, headMount, propplerMount, wingMiddleMount, wingsMount;
  ObjRef leftFlapMount, rightFlapMount;

  // Flap models the flight code turns; found by name when the model has none.
  ObjRef leftFlap, rightFlap;
  engine::Vec3 flapRotationAxis{1, 0, 0};

  ObjRef propeller;
  engine::Vec3 propellerSpinAxis{0, 0, 1};
  std::vector<ObjRef> quadPropellers;
  ObjRef propellerBlurQuad;
  std::vector<ObjRef> quadPropellerBlurQuads;
  engine::Vec3 propellerBlurSpinAxis{0, 0, 1};

  // Particle effects.
  engine::Ref<engine::ParticleSystem> leftWingTrail, rightWingTrail, mainEngineVFX, jetBoosterVFX,
      damageSmokeVFX, nitroVFX;
  ObjRef jetBooster;          // the detachable booster of a kamikaze drone
  ObjRef shieldVisualSphere;  // a child named "ShieldSphere" when unset

  Clip engineSound, boosterSound;
  std::vector<Clip> missileHitSounds, crashExplosionSounds;

  int32_t myDroneID = 0;

  // The categories BuildDroneVisuals fills, in order, before the flaps.
  static constexpr std::array<const char*, 6> kMountedCategories = {"Body",     "Engine",      "Head",
                                                                    "Proppler", "Wing-Middle", "Wings"};

  static void Reflect(engine::TypeBuilder<DroneBody>& t);

  // Builds every category from the parts the player chose for that model.
  void BuildDroneVisuals(int droneID);
  void PreviewPart(const std::string& category, int partIndex);
  // The mount of a category ("Flaps" gives the left flap mount); null for an unknown category.
  engine::GameObject* GetMountByCategory(std::string_view category) const;
  // Replaces what the mount holds with part partIndex of the category; a missing template leaves
  // the mount empty.
  void LoadPartToMount(const std::string& category, engine::GameObject* mount, int partIndex);
  static void ResetTransform(engine::GameObject& obj);
  void FindFlapsAutomatically();
  // The shield bubble: the field, else the child named "ShieldSphere".
  engine::GameObject* ShieldSphere() const;

  static std::string PartPath(int droneID, std::string_view category, int partIndex);
  static std::string FlapPath(int droneID, bool left, int partIndex);

 private:
  void ClearChildren(engine::GameObject* mount);
  void MountTemplate(const std::string& path, engine::GameObject* mount);
};

}  // namespace game
