#pragma once
// The mission controller: one per main scene. Owns the mission's state, runs the handler of the
// current state each frame and then a fixed list of per-frame services (propellers, engine sound,
// warnings, the in-mission buttons, wing trails, the anti-tunnelling sweep). Launch, flight and
// drone assembly live in DroneController_Launch.cpp, _Flight.cpp, _Services.cpp, _Drones.cpp; the
// UI routines in _UI.cpp.
//
// Scene references are typed (a label is a Ref<engine::Text>, a button a Ref<engine::Button>...),
// resolved and checked by the scene loader: a path to a missing object, or to one without that
// component, fails the load with the file and line. A reference left empty in a scene means that
// scene has no such element.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/mission/DroneRig.h"
#include "game/mission/MissionFlow.h"
#include "game/mission/MissionHud.h"
#include "game/mission/PowerUps.h"
#include "game/mission/RewindRevive.h"
#include "game/mission/UcavOrbit.h"
#include "game/mission/drones/DroneData.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Button;
class Image;
class JsonWriter;
class ParticleSystem;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CameraFollow;
class FinalTarget;
class PlayerMissile;
// The hit zones' PartType (DronePart::PartType), defined with DronePart.
enum class DronePartType : int32_t;

class DroneController : public engine::Component {
 public:
  // The controller of the loaded scene (the last one created), or null. One lives in each main
  // scene and dies with it; a scene loaded later brings its own.
  // The engine that runs the scene holds it, so every engine (every test's) starts without one.
  static DroneController* Instance();

  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;
  using ButtonRef = engine::Ref<engine::Button>;
  using SliderRef = engine::Ref<engine::Slider>;
  using ImageRef = engine::Ref<engine::Image>;
  using ParticlesRef = engine::Ref<engine::ParticleSystem>;
  using SourceRef = engine::Ref<engine::AudioSource>;
  using Clip = engine::AssetRef<engine::AudioClip>;

  using GameState = game::GameState;

  // ---- texts shown by the mission ------------------------------------------------------------
  // Logical order, shaped when shown.
  static constexpr const char* kTapToStartText = MissionHud::kTapToStartText;
  static constexpr const char* kTouchToFlyText = MissionHud::kTouchToFlyText;
  static constexpr const char* kHoldToFlyText = MissionHud::kHoldToFlyText;
  // Stored shaped, in visual order: shown as stored.
  static const char* const kBoosterBurnOutReason;
  static const char* const kUcavOutOfFuelReason;
  static const char* const kOutOfFuelText;
  static const char* const kFallReason;
  static const char* const kObstacleReason;
  static const char* const kOutOfFuelObstacleReason;
  static const char* const kDestructionReason;      // the third hit
  static const char* const kDestroyedTargetReason;  // flying into a wreck

  // ---- state ----------------------------------------------------------------------------------
  // The mission's state; changed only through the flow.
  GameState state() const { return flow_.state(); }
  const MissionFlow& flow() const { return flow_; }
  MissionFlow& flow() { return flow_; }
  // The HUD over the launch site and the flight (a component of this object).
  MissionHud& Hud() { return *hud_; }
  const MissionHud& Hud() const { return *hud_; }
  // Nitro and shield (a component of this object).
  game::PowerUps& PowerUps() { return *powerUps_; }
  const game::PowerUps& PowerUps() const { return *powerUps_; }
  // The UCAV's orbit and missiles (a component of this object).
  UcavOrbit& Ucav() { return *ucav_; }
  const UcavOrbit& Ucav() const { return *ucav_; }
  // The rewind and the revive (a component of this object).
  RewindRevive& Rewind() { return *rewind_; }
  const RewindRevive& Rewind() const { return *rewind_; }
  // The model's propellers, exhaust, trails and engine sound (a component of this object).
  DroneRig& Rig() { return *rig_; }
  const DroneRig& Rig() const { return *rig_; }
  bool hasConsumedEnergy = false;

  // ---- scene objects --------------------------------------------------------------------------
  ObjRef menuOnlyObject;
  std::vector<Clip> commanderSuccessVoices, commanderFailVoices, commanderDamageVoices;
  Clip warningBeepClip;
  Clip launchPrepSound;
  ObjRef pausePanel;
  TextRef endTitleText, reasonText, achievementText;
  ObjRef endGamePanel;
  // Confetti drawn inside the end panel; shown on a victory only.
  ObjRef victoryParticles;
  ButtonRef restartButton, nextLevelButton, reviveButtonObj, doubleRewardButton;
  TextRef reviveCostText;
  // Pause panel buttons, bound at start.
  ButtonRef resumeButton, pauseRestartButton, pauseSettingsButton, pauseMenuButton;

  // ---- launch ---------------------------------------------------------------------------------
  ObjRef kamikazeLauncherObj;
  ObjRef kamikazeStartPoint;
  ObjRef ucavRunwayStartPoint;
  ObjRef launcherSled;
  float railLength = 10;
  engine::Vec3 startSledLocalPos{0};
  bool isOffRail = false;
  engine::Vec3 startPosition{0};
  engine::Quat startRotation{1, 0, 0, 0};
  float maxBoostTime = 4;
  float currentBoostTimer = 4;
  float baseForwardSpeed = 30;
  float maxBoostSpeed = 80;
  float currentForwardSpeed = 0;
  ObjRef jetBooster;
  ParticlesRef jetBoosterVFX;
  ObjRef lastDetachedBooster;

  // ---- flight ---------------------------------------------------------------------------------
  float minDiveSpeed = 15;
  float maxDiveSpeed = 45;
  float maneuverSpeed = 10;
  float maxTiltAngle = 15;
  float bobbingSpeed = 2;
  float bobbingAmount = 0.2f;
  float maxHorizontalDeviation = 50;
  float bobbingTimer = 0;
  float dragForce = 0.8f;
  float dropForce = 1;
  bool isLeftWingDamaged = false, isRightWingDamaged = false, isBodyDamaged = false;
  float currentFuel = 0;
  float maxFuelTime = 0;
  float outOfFuelTimer = 0;
  static constexpr float kFallProbeRadius = 0.6f;
  float tutorialMinHeight = 10;
  float tutorialMissThreshold = 20;
  ObjRef finalTarget;
  engine::Vec2 startTouchPosition{0}, currentTouchPosition{0};
  engine::Vec2 targetInputVector{0}, inputVector{0};
  bool isTouching = false;
  ObjRef leftFlap, rightFlap;
  engine::Vec3 flapAxis{1, 0, 0};
  engine::Quat baseLeftFlapRot{1, 0, 0, 0}, baseRightFlapRot{1, 0, 0, 0};
  float maxFlapAngle = 25;
  float flapLerpSpeed = 10;
  float warningDistance = 60;

  // ---- drone models ---------------------------------------------------------------------------
  std::vector<DroneData> allDrones;
  // Parent of the one drone model in the scene; the controller's object when unset.
  ObjRef droneModelContainer;
  ObjRef currentActiveBody;
  bool isCurrentDroneUCAV = false;
  bool isCurrentDroneQuadcopter = false;
  ParticlesRef damageSmokeVFX;
  std::vector<Clip> currentMissileHitSounds, currentCrashExplosionSounds;

  // ---- damage, wrecks and the reserve fleet (DroneController_Damage.cpp) ---------------------
  // The burnt wreck of one drone model.
  struct WreckageMapping {
    int32_t droneID = 0;
    engine::TemplateRef burntPrefab;
    static void Reflect(engine::RecordBuilder<WreckageMapping>& b) {
      b.Field("droneID", &WreckageMapping::droneID).Field("burntPrefab", &WreckageMapping::burntPrefab);
    }
  };
  std::vector<WreckageMapping> droneWreckages;
  ObjRef currentWreckage;
  ObjRef lastExplosionVFX, lastCameraVFX;

  // ---- fleet, damage, power-ups and UCAV values the flight reads ---------------------------
  int32_t baseDronesInLevel = 3;
  int32_t currentReserves = 0;
  int32_t hitCount = 0;
  // Opens the play tab when the scene starts, as the main menu does when it starts on that tab.
  // Scenes with a menu leave it off and let the menu decide.
  bool openPlayTabOnStart = false;
  // Why the last drone was lost (shown on the defeat screen when no reserve is left).
  std::string lastLossReason;

  // ---- audio sources, created at creation -----------------------------------------------------
  SourceRef engineAudioSource, boosterAudioSource, commanderAudioSource, warningAudioSource;

  // The follow camera; found at start when unset.
  engine::Ref<CameraFollow> cameraFollow;

  // ---- mission end and rewards (DroneController_End.cpp) --------------------------------------
  // Coins earned in this scene; reserve drones and revives keep adding to it.
  int32_t currentMatchEarnedCoins = 0;
  // Placed in front of the CCTV camera at the replayed impact.
  engine::TemplateRef cameraTransitionExplosionVFX;
  // Stored shaped, in visual order: shown as stored.
  static const char* const kVictoryTitle;
  static const char* const kVictoryReason;
  static const char* const kDefeatTitle;
  static const char* const kDefeatReasonPrefix;
  static const char* const kFleetDestroyedReason;
  static const char* const kCoinsLinePrefix;
  static const char* const kCoinsLineSuffix;
  static const char* const kDodgeText;
  // Logical order, shaped when shown.
  static constexpr const char* kRequestingVideoText = "در حال درخواست ویدیو...";
  static constexpr const char* kNoInternetText = "خطا: اینترنت شما قطع است!";
  // "video loading... tap again in 5 seconds", around its number.
  static constexpr const char* kVideoLoadingPrefix = "ویدیو در حال بارگذاری... ";
  static constexpr const char* kVideoLoadingSuffix = " ثانیه دیگر مجدد بزنید";
  static constexpr const char* kNoAdSystemText = "خطا: سیستم تبلیغات متصل نیست!";
  // "your spoils rose by 20 percent!", around its number.
  static constexpr const char* kBonusGrantedPrefix = "غنایم شما ";
  static constexpr const char* kBonusGrantedSuffix = " درصد افزایش یافت!";
  static constexpr const char* kLevelWagePrefix = "دستمزد مرحله: ";
  static constexpr const char* kLevelWageSuffix = " سکه";

  static void Reflect(engine::TypeBuilder<DroneController>& t);

  // ---- lifecycle ------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Contacts of the drone's volumes (when its object carries a body) are crashes or strikes.
  void OnCollisionEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(const engine::Contact& contact) override;

  // ---- game flow (DroneController.cpp) -------------------------------------------------------
  void SetPlayTabActive(bool isActive);
  void PauseGame();
  void ResumeGame();
  void RestartFromPause();
  void SettingsFromPause();
  void MenuFromPause();
  void RestartLevel();
  void GoToNextLevel();
  void ManageUIButtons();
  void PlayCommanderVoice(const std::vector<Clip>& voiceArray);
  bool IsPointerOverUI() const;
  void UpdateReservesUI();
  // Loses the current drone: state Exploded, effects and sounds off.
  void ExplodeDrone(const std::string& reasonMessage);
  // A hit on a zone of the drone (DroneController_Damage.cpp).
  void TakeDamage(DronePartType hitPart);
  // Routines started by ExplodeDrone.
  engine::Routine RestartTutorialDelay();
  engine::Routine DeployReserveDroneRoutine();
  // One drone of the fleet is gone: the next one is deployed while reserves remain, else the
  // defeat screen shows defeatReason.
  void LoseDroneFromFleet(const std::string& defeatReason);

  // ---- launch (DroneController_Launch.cpp) ---------------------------------------------------
  void PlayTabSelectedState();
  void LaunchPrepState();
  void BoostingState();
  void DetachBooster();
  void CancelLaunchPrep();

  // ---- flight (DroneController_Flight.cpp) ---------------------------------------------------
  void FlyingState();
  void OutOfFuelState();
  void HandleFlightInput();
  void AnimateFlaps();
  // The flaps of the model just assembled, at rest in their present pose.
  void AttachFlaps(engine::GameObject* left, engine::GameObject* right);
  void UpdateSpeedometer();
  void ConsumeFuel();
  void CheckTargetMiss();
  engine::Vec2 GetInputVector() const { return inputVector; }

  // ---- per-frame services (DroneController_Services.cpp) -------------------------------------
  void HandleWarnings();
  void AntiTunnelingCheck();
  // Obstacle met by the sweep; the contact rules of crashes take it from here.
  void HandleObstacleCollision(engine::GameObject& other);
  // The nearest object a sphere swept from origin meets that a contact would react to (not the
  // drone's own parts; the ground only during the out-of-fuel fall), or null.
  engine::GameObject* FirstObstacleAlong(engine::Vec3 origin, float radius, engine::Vec3 direction,
                                         float distance);
  // Objects whose contacts never end a flight: the orbit point, missiles, the player's own parts.
  static bool IgnoredByContacts(const engine::GameObject& other);

  // ---- drone models (DroneController_Drones.cpp) ---------------------------------------------
  void LoadSelectedDrone();
  void SpawnDroneByID(int id);
  void ApplyUpgrades(float baseSpd);
  // Moves the controller onto its kind's start point and records the start pose.
  void PlaceOnStartPoint();

  // ---- mission end and rewards (DroneController_End.cpp) ------------------------------------
  void RegisterTargetDestroyed(FinalTarget& targetBuilding);
  void IntermediateTargetHit();
  void MissionAccomplished(FinalTarget& targetBuilding);
  void RegisterDodge(engine::Vec3 missilePos);
  void ShowVictoryUI();
  void ShowDefeatUI(const std::string& reasonMessage);
  void WatchAdForExtraReward();
  void OnAdRewardSuccess();
  void OnAdRewardFailed();
  void ResetDoubleRewardButtonState();
  engine::Routine CCTVTransitionSequence(engine::Ref<FinalTarget> targetBuilding,
                                         engine::TemplateRef droneVFX);
  // The rewarded video's bonus on the coins of a mission: 20 %, halves to even.
  static int32_t VideoBonus(int32_t earnedCoins);
  // "won", "lost", or empty while the mission has not ended.
  const std::string& missionResult() const { return missionResult_; }

  bool IsTutorialLevel() const;
  bool IsFleetComplete() const;
  static const char* StateName(GameState s);

 private:
  void WriteState(engine::JsonWriter& w);
  // Every active label of the scene: its object's name and what it shows.
  void WriteTexts(engine::JsonWriter& w);
  static void SetActive(engine::GameObject* obj, bool active);
  static void SetActive(engine::Component* c, bool active);
  static engine::GameObject* ObjectOf(engine::Component* c) { return c ? &c->gameObject() : nullptr; }
  static void SetLabel(engine::Text* label, std::string_view text);
  engine::AudioSource* AddAudioSource(bool loop);
  // One drone's end, whatever ended it (a loss, a strike that uses it up, the victory): its sounds
  // and effects stop, the power-ups end, the defence stops firing and its missiles go.
  void EndCurrentDrone();
  // The fuel tank of the current drone: the flight time to the target plus a margin and the
  // battery upgrade; fills the tank and the fuel bar.
  void FillFuelTank();
  void HideCurrentBody();
  void GlitchCamera(float intensity);
  // The buttons of the power-ups, the rewind and the UCAV, their dump-state entries.
  void BindCombatButtons();
  void WriteCombatState(engine::JsonWriter& w);
  // The main camera, looked up once (the search by tag builds a list each time).
  engine::Camera* MainCamera();
  engine::Ref<engine::Camera> mainCamera_;

  MissionFlow flow_;
  // What the level's world announces: its target point, a target destroyed, a dodge.
  engine::Subscription targetPointHeard_, targetDestroyedHeard_, dodgeHeard_;
  // The UCAV past its orbit point: the body hides and the orbit takes the camera
  // (DroneController_Orbit.cpp).
  void EnterOrbit(engine::Vec3 targetCenter);
  void OrbitFrame();
  engine::Ref<MissionHud> hud_;
  engine::Ref<game::PowerUps> powerUps_;
  engine::Ref<UcavOrbit> ucav_;
  engine::Ref<RewindRevive> rewind_;
  engine::Ref<DroneRig> rig_;
  // A paid revive: the lost drone back in the air with a full fleet and a free shield
  // (DroneController_Rewind.cpp).
  void BringBackRevivedDrone();
  // Applies the HUD's table; entered on a state's enter step.
  void RefreshHud(bool entered);
  void OnEnterState(GameState entered);
  void OnExitState(GameState left);
  float configuredDropForce_ = 1;
  bool stateWriterAdded_ = false;
  std::vector<engine::RaycastHit> sweepHits_;  // reused by the anti-tunnelling sweep
  // Mission end (DroneController_End.cpp).
  void EarnReward(int32_t coins, int32_t rankPoints);
  void PlayRandomCrashSound(engine::Vec3 at);
  void ShowCoinsLine();
  void WriteEndState(engine::JsonWriter& w);
  engine::Routine ResetDoubleRewardAfter(float delay);
  // The replayed impact: the wreck, the blasts at the target and before the CCTV camera, the sound.
  void OnCCTVImpact(FinalTarget* targetBuilding, const engine::TemplateRef& droneVFX);
  void SpawnAtTarget(const engine::TemplateRef& vfx, FinalTarget& target);
  std::string missionResult_;
  std::string endReason_;  // the reason line of the end screen as shown
};

}  // namespace game
