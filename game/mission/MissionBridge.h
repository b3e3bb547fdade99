#pragma once
// The mission's one doorway to the services around it: the save manager, the UI toolkit, audio,
// particles, physics, the camera's glitch pass and the managers that other subsystems publish
// (energy, challenges, menu, level info, depth of field, missile defence, tutorial).
//
// The mission code holds its scene references as plain objects and reaches the component on them
// through here, so a reference to a missing or differently built object simply skips the step.
// A manager whose single instance does not exist is skipped silently: each function documents
// what "absent" means for its caller. Subsystems that join the game later wire themselves in the
// matching function of MissionBridge.cpp and nowhere else.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class AudioClip;
class Engine;
}  // namespace engine

namespace game {

class DroneController;

class MissionBridge {
 public:
  MissionBridge() = delete;

  // ---- save manager ---------------------------------------------------------------------------
  static bool HasSave();
  // True when a save manager exists and plays level index 0.
  static bool IsTutorialLevel();
  static int CurrentPlayingLevel();  // 0 without a save manager
  static int SelectedDroneID();      // 0 without a save manager
  static bool HasExtraDronePerk();
  static int GetInt(std::string_view section, std::string_view key, int defaultValue);
  static void SetInt(std::string_view section, std::string_view key, int value);
  static void SaveDb();
  static int GetUpgradeLevel(int droneID, std::string_view attr);      // 1 without a save manager
  static int GetEquippedPart(int droneID, std::string_view category);  // 0 without one
  // ASCII digits to Persian digits.
  static std::string ToPersianNumber(std::string_view text);

  // ---- UI controls on an object --------------------------------------------------------------
  static void SetText(engine::GameObject* obj, std::string_view text);
  // What the label shows, or nullopt when the object has no label.
  static std::optional<std::string> GetText(engine::GameObject* obj);
  static void SetTextAlpha(engine::GameObject* obj, float alpha);
  static void SetSlider(engine::GameObject* obj, float maxValue, float value);
  static void SetSliderValue(engine::GameObject* obj, float value);
  static void SetImageSprite(engine::GameObject* obj, const std::string& spritePath);
  static engine::Vec2 GetAnchoredPosition(engine::GameObject* obj);
  static void SetAnchoredPosition(engine::GameObject* obj, engine::Vec2 position);
  static void BindButton(engine::GameObject* obj, std::function<void()> onClick);
  static void SetInteractable(engine::GameObject* obj, bool interactable);
  // The explosion's vibration, when the haptic service exists.
  static void PlayExplosionHaptic();
  // Whether the primary pointer (or, with a finger id, that touch) lies over a UI control.
  static bool IsPointerOverUI(engine::Engine& engine, int fingerId = -1);
  // Every active label of the loaded scene: object name, shown text.
  static void CollectTexts(engine::Engine& engine, std::vector<std::pair<std::string, std::string>>& out);

  // ---- audio ----------------------------------------------------------------------------------
  // An audio source added to obj; null when the engine has no audio.
  static engine::Component* AddAudioSource(engine::GameObject& obj, bool loop);
  static void SetClip(engine::Component* source, const engine::AssetRef<engine::AudioClip>& clip, bool loop);
  static bool HasClip(engine::Component* source);
  static void Play(engine::Component* source);
  static void PlayOneShot(engine::Component* source, const engine::AssetRef<engine::AudioClip>& clip);
  static void Stop(engine::Component* source);
  static void Pause(engine::Component* source);
  static void UnPause(engine::Component* source);
  static bool IsPlaying(engine::Component* source);
  static void SetVolumePitch(engine::Component* source, float volume, float pitch);

  // A free-standing sound at a world point, at full volume.
  static void PlayClipAtPoint(engine::Engine& engine, const engine::AssetRef<engine::AudioClip>& clip,
                              engine::Vec3 position);

  // ---- meshes ---------------------------------------------------------------------------------
  // Switches off every mesh drawn in obj's tree (the object stays where it is).
  static void HideMeshes(engine::GameObject& obj);
  // Shows every mesh in obj's tree, inactive objects included.
  static void ShowMeshes(engine::GameObject& obj);

  // ---- particles ------------------------------------------------------------------------------
  static void ParticlePlay(engine::GameObject* obj);
  static void ParticleStop(engine::GameObject* obj, bool clear);
  static bool ParticleIsPlaying(engine::GameObject* obj);
  static void ParticleSetRateAndSpeed(engine::GameObject* obj, float rate, float startSpeed);
  // Stops and clears every particle system in obj's tree (inactive ones included).
  static void StopAllParticles(engine::GameObject& obj);

  // ---- physics --------------------------------------------------------------------------------
  // Objects of the colliders a swept sphere meets, nearest first.
  static void SphereCastAll(engine::Engine& engine, engine::Vec3 origin, float radius, engine::Vec3 direction,
                            float distance, std::vector<engine::GameObject*>& hits);
  // Gives obj a dynamic body of that mass and pushes it (world impulse and angular impulse).
  static void Throw(engine::GameObject& obj, float mass, engine::Vec3 impulse, engine::Vec3 angularImpulse);

  // ---- camera ---------------------------------------------------------------------------------
  // The glitch pass on the camera object: on with intensity, or off. False when there is none.
  static bool SetGlitch(engine::GameObject& camera, bool on, float intensity);

  // ---- scene ----------------------------------------------------------------------------------
  // Saves (when a save manager exists) and reloads the active scene by the name it was loaded as.
  static void ReloadActiveScene(engine::Engine& engine);

  // ---- managers of other subsystems -----------------------------------------------------------
  static void FadeToNormalMusic();
  static void FadeToRadioEffect();
  static void PlaySound(const engine::AssetRef<engine::AudioClip>& clip);
  // Energy: nullopt without an energy manager (the launch is free), else whether it paid.
  static std::optional<bool> UseEnergy();
  static void AddChallengeProgress(int missionType, int amount);
  static bool IsCinematicIntroActive();
  static bool IsGarageOpen();
  static void MenuShowLaunchPrepUI();
  // False when there is no menu to open the panel.
  static bool MenuOpenPanel(int index);
  static void MenuHideAllUIForLaunch();
  static void MenuRestoreBottomTabsUI();
  static void LevelInfoHideJuicy();
  static void LevelInfoShowJuicy();
  static void FadeBlur(float targetAlpha, float duration);
  static void TransitionBlur(float distance, float range, float falloff, float alpha, float duration);
  static void ResumeDefense();
  static void ClearAllActiveMissiles();
  static void SetDefenseCanShoot(bool canShoot);
  // Whether obj belongs to a destroyable target (false while the game has no targets).
  static bool IsTargetObject(engine::GameObject& obj);
  static void ReplayFinalTutorial();
};

}  // namespace game
