/*
 * Puts a drone model together from part templates and finds the flaps that move on it.
 * BuildDroneVisuals asks MissionBridge for the equipped part of each category, PreviewPart takes
 * an index from its caller, and both go through LoadPartToMount, which empties the mount and fills
 * it from a path built with myDroneID. Flaps take their own branch there: one part index fills two
 * mounts, then the flap references are looked up again and passed to the DroneController if it has
 * an active body.
 */
#include "game/mission/drones/DroneBody.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

using engine::GameObject;
using engine::Transform;

void DroneBody::Reflect(engine::TypeBuilder<DroneBody>& t) {
  t.Field("isUCAV", &DroneBody::isUCAV)
      .Field("isQuadcopter", &DroneBody::isQuadcopter)
      .Field("bodyMount", &DroneBody::bodyMount)
      .Field("engineMount", &DroneBody::engineMount)
      .Field("headMount", &DroneBody::headMount)
      .Field("propplerMount", &DroneBody::propplerMount)
      .Field("wingMiddleMount", &DroneBody::wingMiddleMount)
      .Field("wingsMount", &DroneBody::wingsMount)
      .Field("leftFlapMount", &DroneBody::leftFlapMount)
      .Field("rightFlapMount", &DroneBody::rightFlapMount)
      .Field("leftFlap", &DroneBody::leftFlap)
      .Field("rightFlap", &DroneBody::rightFlap)
      .Field("flapRotationAxis", &DroneBody::flapRotationAxis)
      .Field("propeller", &DroneBody::propeller)
      .Field("propellerSpinAxis", &DroneBody::propellerSpinAxis)
      .Field("quadPropellers", &DroneBody::quadPropellers)
      .Field("propellerBlurQuad", &DroneBody::propellerBlurQuad)
      .Field("quadPropellerBlurQuads", &DroneBody::quadPropellerBlurQuads)
      .Field("propellerBlurSpinAxis", &DroneBody::propellerBlurSpinAxis)
      .Field("leftWingTrail", &DroneBody::leftWingTrail)
      .Field("rightWingTrail", &DroneBody::rightWingTrail)
      .Field("mainEngineVFX", &DroneBody::mainEngineVFX)
      .Field("jetBoosterVFX", &DroneBody::jetBoosterVFX)
      .Field("damageSmokeVFX", &DroneBody::damageSmokeVFX)
      .Field("nitroVFX", &DroneBody::nitroVFX)
      .Field("jetBooster", &DroneBody::jetBooster)
      .Field("shieldVisualSphere", &DroneBody::shieldVisualSphere)
      .Field("engineSound", &DroneBody::engineSound)
      .Field("boosterSound", &DroneBody::boosterSound)
      .Field("missileHitSounds", &DroneBody::missileHitSounds)
      .Field("crashExplosionSounds", &DroneBody::crashExplosionSounds)
      .Field("myDroneID", &DroneBody::myDroneID);
}

// The category goes into the path unchanged, so it must match the folder name exactly: drone 3,
// "Wing-Middle", part 2 gives "Parts/3/Wing-Middle/2".
std::string DroneBody::PartPath(int droneID, std::string_view category, int partIndex) {
  return "Parts/" + std::to_string(droneID) + "/" + std::string(category) + "/" + std::to_string(partIndex);
}

// Flaps have one folder per side instead of one for the category: drone 3, left, part 1 gives
// "Parts/3/LeftFlap/1".
std::string DroneBody::FlapPath(int droneID, bool left, int partIndex) {
  return "Parts/" + std::to_string(droneID) + (left ? "/LeftFlap/" : "/RightFlap/") +
         std::to_string(partIndex);
}

void DroneBody::BuildDroneVisuals(int droneID) {
  // Set before any part is loaded, because LoadPartToMount builds its paths from this field.
  myDroneID = droneID;
  for (const char* category : kMountedCategories)
    LoadPartToMount(category, GetMountByCategory(category),
                    MissionBridge::GetEquippedPart(droneID, category));
  // The flap branch picks both mounts itself and ignores the null passed here. Coming last, its
  // search by name can also look through the parts mounted above.
  LoadPartToMount("Flaps", nullptr, MissionBridge::GetEquippedPart(droneID, "Flaps"));
}

// Stores no choice, so the next BuildDroneVisuals mounts the equipped part again. The part comes
// from the model in myDroneID.
void DroneBody::PreviewPart(const std::string& category, int partIndex) {
  LoadPartToMount(category, GetMountByCategory(category), partIndex);
}

// The comparison is exact, case and spelling included. For a null result LoadPartToMount does
// nothing, unless the category is "Flaps".
GameObject* DroneBody::GetMountByCategory(std::string_view category) const {
  if (category == "Body") return bodyMount.get();
  if (category == "Engine") return engineMount.get();
  if (category == "Head") return headMount.get();
  if (category == "Proppler") return propplerMount.get();
  if (category == "Wing-Middle") return wingMiddleMount.get();
  if (category == "Wings") return wingsMount.get();
  if (category == "Flaps") return leftFlapMount.get();
  return nullptr;
}

void DroneBody::ClearChildren(GameObject* mount) {
  if (!mount) return;
  // Detached at once so that a part mounted in the same frame is the mount's only child (the flap
  // search reads the first child).
  std::vector<Transform*> children = mount->transform().children();
  // The loop walks a copy, since detaching a child takes it out of the mount's own list.
  for (Transform* child : children) {
    child->SetParent(nullptr, false);
    engine().Destroy(&child->gameObject());
  }
}

void DroneBody::MountTemplate(const std::string& path, GameObject* mount) {
  if (!mount) return;
  // A template that does not exist is skipped without a log entry; one that throws while loading
  // is logged. Either way the drone is built on without that part.
  if (!engine().assets().TemplateExists(path)) return;
  GameObject* prototype = nullptr;
  try {
    prototype = engine().assets().LoadTemplate(path);
  } catch (const std::exception& e) {
    engine::Log::Error("part template ", path, " is broken: ", e.what());
    return;
  }
  if (!prototype) return;
  GameObject* part = engine().Instantiate(*prototype, &mount->transform());
  // Clears the offset, rotation and scale the part was created with, so that it sits exactly on
  // its mount.
  if (part) ResetTransform(*part);
}

void DroneBody::LoadPartToMount(const std::string& category, GameObject* mount, int partIndex) {
  if (category == "Flaps") {
    // Both sides are emptied before either is filled, so a side whose template is missing ends up
    // bare instead of keeping a flap of the previous set.
    ClearChildren(leftFlapMount.get());
    ClearChildren(rightFlapMount.get());
    MountTemplate(FlapPath(myDroneID, true, partIndex), leftFlapMount.get());
    MountTemplate(FlapPath(myDroneID, false, partIndex), rightFlapMount.get());
    FindFlapsAutomatically();
    return;
  }
  if (!mount) return;
  ClearChildren(mount);
  MountTemplate(PartPath(myDroneID, category, partIndex), mount);
}

void DroneBody::ResetTransform(GameObject& obj) {
  obj.transform().SetLocalPositionAndRotation(engine::Vec3(0), engine::Identity());
  obj.transform().SetLocalScale(engine::Vec3(1));
}

namespace {
std::string Lower(std::string s) {
  // The character goes in as unsigned char because std::tolower is undefined for negative values,
  // which a plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
// Matches anywhere in the text: "flap_l" is found in "wing_flap_l_01". The needles must be lower
// case, as the names are lowered first.
bool ContainsAny(const std::string& s, std::initializer_list<const char*> needles) {
  for (const char* n : needles)
    if (s.find(n) != std::string::npos) return true;
  return false;
}
}  // namespace

void DroneBody::FindFlapsAutomatically() {
  // A mounted flap replaces whatever the field held; with an empty mount the field is left as it
  // is.
  if (leftFlapMount && leftFlapMount->transform().childCount() > 0)
    leftFlap = &leftFlapMount->transform().GetChild(0)->gameObject();
  if (rightFlapMount && rightFlapMount->transform().childCount() > 0)
    rightFlap = &rightFlapMount->transform().GetChild(0)->gameObject();

  // Fallback for models without mounted flaps: walks the whole model from the root, parents before
  // children, and fills only the side still unset. The first fitting name wins.
  if (!leftFlap || !rightFlap) {
    std::function<void(Transform&)> visit = [&](Transform& t) {
      const std::string name = Lower(t.gameObject().name());
      // A name that fits the left flap is never taken for the right one.
      if (!leftFlap && ContainsAny(name, {"leftflap", "flap_l", "l_flap"}))
        leftFlap = &t.gameObject();
      else if (!rightFlap && ContainsAny(name, {"rightflap", "flap_r", "r_flap"}))
        rightFlap = &t.gameObject();
      for (Transform* c : t.children()) visit(*c);
    };
    visit(transform());
  }

  // Without a controller or an active body, the flaps found simply stay in the fields.
  DroneController* drone = DroneController::Instance();
  if (drone && drone->currentActiveBody) drone->AttachFlaps(leftFlap, rightFlap);
}

// Returns null when the field is unset and no such child is found, so callers must check. The
// child found is not stored, and each call searches again.
GameObject* DroneBody::ShieldSphere() const {
  if (shieldVisualSphere) return shieldVisualSphere.get();
  Transform* child = transform().Find("ShieldSphere");
  return child ? &child->gameObject() : nullptr;
}

}  // namespace game
