/*
 * Runs a mission from the menu to its end: it wires the drone's helper components together, steps
 * the current state each frame, and handles pausing, reloading and the switch to the launch.
 * States change through flow_, whose steps call back here to start the targets' paths, refresh the
 * HUD and publish the change. Awake() must build the helpers, audio sources and subscriptions
 * before Start() uses them to load the drone and open the play tab. The helpers get callbacks
 * instead of copies, so they read the controller's values as they stand at the call.
 */
#include "game/mission/DroneController.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuManager.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/MissionBridge.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/FinalTarget.h"
#include "game/world/LevelSpawner.h"
#include "game/world/MissileBehavior.h"

namespace game {

using engine::GameObject;
using GS = DroneController::GameState;

// These literals hold letters already shaped as Arabic presentation forms, with line breaks inside
// the text. The order of the code points is part of the text, so edit them as whole strings.
const char* const DroneController::kBoosterBurnOutReason =
    "\uFE8F\uFE8E\uFE97\uFEAE\uFB58 \uFEAD\uFEA9 \uFEAE\uFBFF\uFEA7\uFE8E\uFE97 \uFEDE\uFBFF\uFEDF\uFEA9 "
    "\uFEEA\uFE91\n!\uFEAA\uFEE7\uFE8E\uFEE3 \uFEE1\uFE8E\uFEE4\uFE97 \uFE95\uFE8E\uFEE4\uFEEC\uFEE3";
const char* const DroneController::kUcavOutOfFuelReason =
    "\uFE96\uFEA7\uFEEE\uFEB3 \uFEE1\uFE8E\uFEE4\uFE97\uFE8D \uFEDE\uFBFF\uFEDF\uFEA9 "
    "\uFEEA\uFE91\n!\uFEA9\uFEEE\uFE91\uFE8E\uFEE7 \uFEA9\uFE8E\uFB59\uFEEC\uFB58";
const char* const DroneController::kOutOfFuelText =
    "\uFEAA\uFBFF\uFEB3\uFEAD \uFEE5\uFE8E\uFBFE\uFE8E\uFB58 \uFEEA\uFE91 "
    "\uFE96\uFEA7\uFEEE\uFEB3\n!\uFEA9\uFEAD\uFEED\uFE8E\uFE98\uFEB3\uFEA9 \uFE96\uFEB4\uFB91\uFEB7 "
    "\uFE96\uFBFE\uFEAD\uFEEE\uFEE3\uFE8E\uFEE3";
const char* const DroneController::kFallReason =
    "\uFE96\uFEA7\uFEEE\uFEB3 \uFEE1\uFE8E\uFEE4\uFE97\uFE8D \uFEED \uFEC1\uFEEE\uFED8\uFEB3 "
    "\uFEDE\uFBFF\uFEDF\uFEA9 \uFEEA\uFE91\n!\uFEA9\uFEAD\uFEEE\uFEA7 \uFE96\uFEB4\uFB91\uFEB7 "
    "\uFE95\uFE8E\uFBFF\uFEE0\uFEE4\uFECB";

const char* DroneController::StateName(GameState s) { return MissionFlow::Name(s); }

void DroneController::Reflect(engine::TypeBuilder<DroneController>& t) {
  // What is registered here is configuration and scene references. Values that belong to a running
  // mission, such as currentFuel, hitCount and currentReserves, are left out.
  t.Field("menuOnlyObject", &DroneController::menuOnlyObject)
      .Field("commanderSuccessVoices", &DroneController::commanderSuccessVoices)
      .Field("commanderFailVoices", &DroneController::commanderFailVoices)
      .Field("commanderDamageVoices", &DroneController::commanderDamageVoices)
      .Field("warningBeepClip", &DroneController::warningBeepClip)
      .Field("launchPrepSound", &DroneController::launchPrepSound)
      .Field("pausePanel", &DroneController::pausePanel)
      .Field("endTitleText", &DroneController::endTitleText)
      .Field("reasonText", &DroneController::reasonText)
      .Field("achievementText", &DroneController::achievementText)
      .Field("endGamePanel", &DroneController::endGamePanel)
      .Field("restartButton", &DroneController::restartButton)
      .Field("nextLevelButton", &DroneController::nextLevelButton)
      .Field("victoryParticles", &DroneController::victoryParticles)
      .Field("reviveButtonObj", &DroneController::reviveButtonObj)
      .Field("reviveCostText", &DroneController::reviveCostText)
      .Field("doubleRewardButton", &DroneController::doubleRewardButton)
      .Field("resumeButton", &DroneController::resumeButton)
      .Field("pauseRestartButton", &DroneController::pauseRestartButton)
      .Field("pauseSettingsButton", &DroneController::pauseSettingsButton)
      .Field("pauseMenuButton", &DroneController::pauseMenuButton)
      .Field("kamikazeLauncherObj", &DroneController::kamikazeLauncherObj)
      .Field("kamikazeStartPoint", &DroneController::kamikazeStartPoint)
      .Field("ucavRunwayStartPoint", &DroneController::ucavRunwayStartPoint)
      .Field("launcherSled", &DroneController::launcherSled)
      .Field("railLength", &DroneController::railLength)
      .Field("maxBoostTime", &DroneController::maxBoostTime)
      .Field("baseForwardSpeed", &DroneController::baseForwardSpeed)
      .Field("maxBoostSpeed", &DroneController::maxBoostSpeed)
      .Field("minDiveSpeed", &DroneController::minDiveSpeed)
      .Field("maxDiveSpeed", &DroneController::maxDiveSpeed)
      .Field("maneuverSpeed", &DroneController::maneuverSpeed)
      .Field("maxTiltAngle", &DroneController::maxTiltAngle)
      .Field("bobbingSpeed", &DroneController::bobbingSpeed)
      .Field("bobbingAmount", &DroneController::bobbingAmount)
      .Field("maxHorizontalDeviation", &DroneController::maxHorizontalDeviation)
      .Field("dragForce", &DroneController::dragForce)
      .Field("dropForce", &DroneController::dropForce)
      .Field("tutorialMinHeight", &DroneController::tutorialMinHeight)
      .Field("tutorialMissThreshold", &DroneController::tutorialMissThreshold)
      .Field("finalTarget", &DroneController::finalTarget)
      .Field("maxFlapAngle", &DroneController::maxFlapAngle)
      .Field("flapLerpSpeed", &DroneController::flapLerpSpeed)
      .Field("warningDistance", &DroneController::warningDistance)
      .Field("allDrones", &DroneController::allDrones)
      .Field("droneModelContainer", &DroneController::droneModelContainer)
      .Field("baseDronesInLevel", &DroneController::baseDronesInLevel)
      .Field("cameraFollow", &DroneController::cameraFollow)
      .Field("openPlayTabOnStart", &DroneController::openPlayTabOnStart)
      .Field("cameraTransitionExplosionVFX", &DroneController::cameraTransitionExplosionVFX)
      .Field("droneWreckages", &DroneController::droneWreckages);
}

bool DroneController::IsTutorialLevel() const { return MissionBridge::IsTutorialLevel(); }

// Decides whether the play tab waits for a tap or goes straight to the launch. With
// baseDronesInLevel at 3, reserves of 3 or 4 count as complete and 2 does not; a UCAV needs just
// one in reserve.
bool DroneController::IsFleetComplete() const {
  return isCurrentDroneUCAV ? currentReserves > 0 : currentReserves >= baseDronesInLevel;
}

// Accepts null and leaves an object alone that already has the wanted flag, so it can be called
// repeatedly without switching anything again. The test uses the object's own flag, not whether
// its parents are active.
void DroneController::SetActive(GameObject* obj, bool active) {
  if (obj && obj->activeSelf() != active) obj->SetActive(active);
}

void DroneController::SetActive(engine::Component* c, bool active) { SetActive(ObjectOf(c), active); }

// Sets the text when it differs from what the label shows, so repeated calls with the same text
// cost a comparison and no update. A null label is ignored.
void DroneController::SetLabel(engine::Text* label, std::string_view text) {
  if (label && label->text() != text) label->SetText(std::string(text));
}

// Adds a new source at each call, so it belongs in Awake(). With playOnAwake off, the source waits
// for code to play it.
engine::AudioSource* DroneController::AddAudioSource(bool loop) {
  auto* s = gameObject().AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->loop = loop;
  return s;
}

// ---- lifecycle --------------------------------------------------------------------------------

DroneController* DroneController::Instance() { return engine::CurrentInstance<DroneController>(); }

// The HUD comes first because the power-ups and the UCAV orbit are bound to it. Helpers found on
// the object are reused and missing ones added, so the pointers are set for the rest of the
// component's life.
void DroneController::Awake() {
  engine().instances().Set(*this);
  // A scene without a HUD of its own (a test's bare drone) gets an empty one: every piece absent.
  hud_ = GetComponent<MissionHud>();
  if (!hud_) hud_ = gameObject().AddComponent<MissionHud>();
  powerUps_ = GetComponent<game::PowerUps>();
  if (!powerUps_) powerUps_ = gameObject().AddComponent<game::PowerUps>();
  // Power-ups read and change the speed through these two callbacks; baseForwardSpeed itself stays
  // here, so there is one value and no copy to keep in step.
  powerUps_->Bind(
      *hud_, [this] { return baseForwardSpeed; }, [this](float speed) { baseForwardSpeed = speed; });
  ucav_ = GetComponent<UcavOrbit>();
  if (!ucav_) ucav_ = gameObject().AddComponent<UcavOrbit>();
  ucav_->Bind(
      *hud_, [this] { return MainCamera(); }, [this] { return IsPointerOverUI(); },
      [this] { ManageUIButtons(); });
  rewind_ = GetComponent<RewindRevive>();
  if (!rewind_) rewind_ = gameObject().AddComponent<RewindRevive>();
  // The rewind plays through the warning source, so the two sounds share one AudioSource. That
  // source is created further down; the callback fetches it when called, which is why binding this
  // early works.
  rewind_->Bind(flow_, {.mainCamera = [this] { return MainCamera(); },
                        .cameraFollow = [this] { return cameraFollow.get(); },
                        .rewindAudio = [this] { return warningAudioSource.get(); },
                        .revived = [this] { BringBackRevivedDrone(); }});
  rig_ = GetComponent<DroneRig>();
  if (!rig_) rig_ = gameObject().AddComponent<DroneRig>();
  // Speed as a share of maxBoostSpeed: 30 of 60 gives 0.5. A maximum of 0 gives 0 and avoids the
  // division.
  rig_->Bind(
      flow_, [this] { return maxBoostSpeed != 0 ? currentForwardSpeed / maxBoostSpeed : 0; },
      [this] { return engineAudioSource.get(); });
  // Routes the flow's steps back into this class. Code that changes state therefore goes through
  // flow_ and does not call OnEnterState() or publish the event itself.
  flow_.SetSteps([this](GameState left) { OnExitState(left); },
                 [this](GameState entered) { OnEnterState(entered); },
                 [this](GameState from, GameState to) {
                   engine().events().Publish(MissionStateChanged{from, to});
                 });
  configuredDropForce_ = dropForce;
  // Engine loop, booster loop, commander voice, warning loop, in that order.
  engineAudioSource = AddAudioSource(true);
  boosterAudioSource = AddAudioSource(true);
  commanderAudioSource = AddAudioSource(false);
  warningAudioSource = AddAudioSource(true);
  // The first announced point wins as well: once it is stored, finalTarget is set and later
  // announcements change nothing.
  targetPointHeard_ =
      engine().events().Subscribe<LevelTargetPointSpawned>([this](const LevelTargetPointSpawned& e) {
        // A point the scene set itself is kept.
        if (!finalTarget) finalTarget = e.point;
      });
  // One destroyed target counts twice over: for this mission, and as one step of the challenge
  // that runs across missions.
  targetDestroyedHeard_ = engine().events().Subscribe<TargetDestroyed>([this](const TargetDestroyed& e) {
    RegisterTargetDestroyed(*e.target);
    MissionBridge::AddChallengeProgress(FinalTarget::CHALLENGE_DESTROY_TARGETS, 1);
  });
  dodgeHeard_ = engine().events().Subscribe<MissileDodged>(
      [this](const MissileDodged& e) { RegisterDodge(e.missilePosition); });
  // These writers capture this. Any name added here needs its counterpart in OnDestroy(), or the
  // engine would keep a callback into a destroyed controller.
  engine().AddStateWriter("mission", [this](engine::JsonWriter& w) { WriteState(w); });
  engine().AddStateWriter("texts", [this](engine::JsonWriter& w) { WriteTexts(w); });
  engine().AddStateWriter("missionResult", [this](engine::JsonWriter& w) {
    // No result yet is written as null, so a reader can tell it from a result text.
    if (missionResult_.empty())
      w.Null();
    else
      w.String(missionResult_);
  });
  engine().AddStateWriter("currentMatchEarnedCoins",
                          [this](engine::JsonWriter& w) { w.Int(currentMatchEarnedCoins); });
  engine().AddStateWriter("endScreen", [this](engine::JsonWriter& w) { WriteEndState(w); });
  stateWriterAdded_ = true;
}

void DroneController::OnDestroy() {
  // The flag is set at the end of Awake(), so a controller that was never woken does not remove
  // writers it did not add.
  if (!stateWriterAdded_) return;
  engine().RemoveStateWriter("mission");
  engine().RemoveStateWriter("texts");
  engine().RemoveStateWriter("missionResult");
  engine().RemoveStateWriter("currentMatchEarnedCoins");
  engine().RemoveStateWriter("endScreen");
}

void DroneController::Start() {
  // The time scale belongs to the engine, not to the scene, so a value of 0 left by a pause would
  // otherwise freeze the new mission.
  engine().time().timeScale = 1;
  isOffRail = false;
  hasConsumedEnergy = false;

  MissionBridge::FadeToNormalMusic();
  SetActive(pausePanel, false);

  // One-time starter stock: it sets the counts, it does not add to them.
  if (MissionBridge::HasSave() && MissionBridge::GetInt("Inventory", "FirstTimeAmmo", 1) == 1) {
    // A save without the flag reads as 1 and so counts as new. The flag is cleared before
    // SaveDb(), which stores it together with the counts; from then on a Start() skips this block
    // and leaves the player's stock alone.
    MissionBridge::SetInt("Inventory", "TotalNitroSeconds", 10);
    MissionBridge::SetInt("Inventory", "NormalMissileAmmo", 6);
    MissionBridge::SetInt("Inventory", "FirstTimeAmmo", 0);
    MissionBridge::SaveDb();
  }

  SetActive(doubleRewardButton, false);
  SetActive(reviveButtonObj, false);

  if (warningBeepClip) {
    warningAudioSource->clip = warningBeepClip;
    warningAudioSource->loop = true;
  }
  hud_->SetSirenLit(false);

  // Kept relative to the sled's parent, so the place stays valid if the launcher as a whole is
  // moved.
  if (launcherSled) startSledLocalPos = launcherSled->transform().localPosition();
  currentBoostTimer = maxBoostTime;
  hud_->SetBoost(maxBoostTime, currentBoostTimer);
  RefreshHud(false);

  // The pose the scene gave the drone, recorded before LoadSelectedDrone() and SetPlayTabActive()
  // run below.
  startPosition = transform().position();
  startRotation = transform().rotation();

  if (!cameraFollow) cameraFollow = engine().FindObjectOfType<CameraFollow>(true);

  // Buttons of the launch, pause and end screens.
  const std::pair<engine::Button*, void (DroneController::*)()> bindings[] = {
      {hud_->launchSite.returnToMenuButton, &DroneController::CancelLaunchPrep},
      {hud_->flight.pauseButton, &DroneController::PauseGame},
      {resumeButton, &DroneController::ResumeGame},
      {pauseRestartButton, &DroneController::RestartFromPause},
      {pauseSettingsButton, &DroneController::SettingsFromPause},
      {pauseMenuButton, &DroneController::MenuFromPause},
      {restartButton, &DroneController::RestartLevel},
      {nextLevelButton, &DroneController::GoToNextLevel},
      {doubleRewardButton, &DroneController::WatchAdForExtraReward}};
  // Unset buttons are skipped, so a scene may lack some of these screens. The method pointer is
  // copied into the listener because the table is local and gone when Start() returns.
  for (const auto& [button, action] : bindings)
    if (button) button->onClick.AddListener([this, action = action] { (this->*action)(); });
  BindCombatButtons();

  LoadSelectedDrone();
  ucav_->LoadUCAVInventory();
  // Comes last because SetPlayTabActive() branches on the drone's kind and the reserves, and may
  // go straight to the launch.
  if (openPlayTabOnStart) SetPlayTabActive(true);
}

// The state's handler runs first and may change the state; the rig, warnings and HUD after it then
// work with the state as it stands at that point. The switch takes the state once, so a state
// entered during a handler gets its own handler in the next frame.
void DroneController::Update() {
  // The menu-only object shows in the two menu states and is hidden in the others, whichever way
  // the state was reached.
  const bool menuStates = state() == GS::InMenu || state() == GS::PlayTabSelected;
  if (menuOnlyObject && menuOnlyObject->activeSelf() != menuStates) menuOnlyObject->SetActive(menuStates);

  switch (state()) {
    case GS::PlayTabSelected:
      PlayTabSelectedState();
      break;
    case GS::LaunchPrep:
      LaunchPrepState();
      break;
    case GS::Boosting:
      BoostingState();
      break;
    case GS::Flying:
      FlyingState();
      break;
    case GS::Orbiting:
      OrbitFrame();
      break;
    case GS::OutOfFuel:
      OutOfFuelState();
      break;
    // InMenu, Exploded, Won and Paused have no handler.
    default:
      break;
  }

  rig_->AnimatePropeller();
  rig_->ModulateEngineSound();
  HandleWarnings();
  ManageUIButtons();
  rig_->ManageWingTrails();
  AntiTunnelingCheck();
}

// ---- the flow's steps -------------------------------------------------------------------------

void DroneController::OnExitState(GameState) {}

void DroneController::OnEnterState(GameState entered) {
  // The level's targets start along their paths once the drone takes to the air.
  if (entered == GS::Flying || entered == GS::Orbiting)
    for (FinalTarget* t : engine().FindObjectsOfType<FinalTarget>()) t->StartPathAnimation();
  // Passing true tells the HUD that a state has just been entered; the per-frame call from
  // ManageUIButtons() passes false.
  RefreshHud(true);
}

void DroneController::RefreshHud(bool entered) {
  // Built from zero at each call, so a screen that has closed leaves no bit behind. Several bits
  // can be set together: the garage open during a replay gives MenuPanel and Replay. The play
  // panel, or no open panel (-1), adds none.
  MissionHud::Covers covers = 0;
  using Cover = MissionHud::Cover;
  const int panel = MissionBridge::MenuOpenPanelIndex();
  if (panel == MenuManager::kShopPanel || panel == MenuManager::kGaragePanel ||
      panel == MenuManager::kChallengesPanel)
    covers |= MissionHud::Bit(Cover::MenuPanel);
  if (MissionBridge::IsCinematicIntroActive()) covers |= MissionHud::Bit(Cover::MenuOpening);
  // Settings can be showing in two ways, as the menu's own panel 4 or as the separate sliding
  // panel, and either one covers the HUD.
  if (panel == MenuManager::kSettingsPanel || MissionBridge::IsSettingsOpen())
    covers |= MissionHud::Bit(Cover::Settings);
  if (endGamePanel && endGamePanel->activeSelf()) covers |= MissionHud::Bit(Cover::EndScreen);
  if (MissionBridge::IsReplaying()) covers |= MissionHud::Bit(Cover::Replay);
  if (MissionBridge::IsTutorialFilmPlaying()) covers |= MissionHud::Bit(Cover::Film);
  MissionHud::Conditions k;
  // Kamikaze has no flag of its own: it is what remains when the drone is neither a UCAV nor a
  // quadcopter.
  k.kamikaze = !isCurrentDroneUCAV && !isCurrentDroneQuadcopter;
  k.ucav = isCurrentDroneUCAV;
  k.tutorialLevel = IsTutorialLevel();
  k.fleetComplete = IsFleetComplete();
  // Read from the rewind helper, which must therefore exist before the first refresh; Awake() sees
  // to that.
  k.rewinding = rewind_->IsRewinding();
  hud_->Refresh(flow_, covers, k, entered);
}

// ---- play tab, pause, reloads -----------------------------------------------------------------

void DroneController::SetPlayTabActive(bool isActive) {
  // In the air, or once the mission has been decided, a change of menu tab must not pull the drone
  // into another state.
  if (state() == GS::Flying || state() == GS::Orbiting || state() == GS::Exploded || state() == GS::Won)
    return;
  if (state() == GS::Paused) {
    // A paused flight stays paused under the menu's other panels; back on the play tab it waits
    // on the pause panel again, so the player resumes it (or leaves) from where it stopped.
    SetActive(pausePanel, isActive);
    return;
  }
  if (!isActive) {
    // Leaving the play tab also fades the blur back to 0, undoing what TransitionBlur() below
    // brings in.
    flow_.ChangeTo(GS::InMenu);
    MissionBridge::FadeBlur(0, 0.5f);
    return;
  }
  if (!IsFleetComplete()) {
    // A reserve drone: straight to the launch, already paid for; the level strip stays with the
    // menu.
    hud_->ShowHoldToFly(isCurrentDroneUCAV || isCurrentDroneQuadcopter);
    // The prompt is chosen before the change because entering the state refreshes the HUD, which
    // then already has the right text to work with.
    flow_.ChangeTo(GS::LaunchPrep);
    MissionBridge::LevelInfoHideJuicy();
    MissionBridge::FadeBlur(0, 0.3f);
    MissionBridge::MenuShowLaunchPrepUI();
    MissionBridge::FadeToRadioEffect();
    MissionBridge::PlaySound(launchPrepSound);
    return;
  }
  hud_->ShowTapToStart();
  // With a complete fleet nothing has been launched yet, so the play tab waits here for the
  // player's tap.
  flow_.ChangeTo(GS::PlayTabSelected);
  MissionBridge::TransitionBlur(15, 10, 3, 1, 0.5f);
}

void DroneController::PauseGame() {
  // Other states cannot be paused, the boost along the rail included. A second call does nothing
  // either, since the state is then Paused.
  if (state() != GS::Flying && state() != GS::Orbiting) return;
  flow_.Pause();
  engine().time().timeScale = 0;
  SetActive(pausePanel, true);
  // The engine loop is halted separately and picked up again by UnPause() in ResumeGame(), so it
  // goes on from where it stopped.
  engineAudioSource->Pause();
}

void DroneController::ResumeGame() {
  // Has to be read before flow_.Resume() changes the state. Called without a pause, the method
  // still restores time, panel and sound but leaves the menu's bars alone.
  const bool wasPaused = state() == GS::Paused;
  engine().time().timeScale = 1;
  flow_.Resume();
  SetActive(pausePanel, false);
  engineAudioSource->UnPause();
  // The settings may have brought the menu's bars in over the paused flight.
  if (wasPaused) MissionBridge::MenuHideAllUIForLaunch();
}

void DroneController::RestartFromPause() {
  // Time runs again before the reload, as the pause left the scale at 0.
  engine().time().timeScale = 1;
  RestartLevel();
}

void DroneController::SettingsFromPause() {
  // The settings slide over the pause panel, which stays beneath them: once they close, the
  // frozen flight waits on that panel again.
  if (MissionBridge::OpenSettings()) return;
  // Without a menu to show the settings, the pause panel stays: hiding it would leave the game
  // frozen with nothing on screen to resume it.
  if (!MissionBridge::MenuOpenPanel(MenuManager::kSettingsPanel)) return;
  // Reached once the menu has its settings panel up in place of the sliding one.
  // SetPlayTabActive(true) shows the pause panel again when the player returns to the play tab.
  SetActive(pausePanel, false);
}

// Leaving for the menu, restarting and going on to the next level are all the same reload. None of
// them picks a level here, so a change of level has to be in the save before the call.
void DroneController::MenuFromPause() { RestartLevel(); }
void DroneController::GoToNextLevel() { RestartLevel(); }

void DroneController::RestartLevel() {
  engine().time().timeScale = 1;
  // The reloaded scene plays whatever level the save manager now holds as current.
  MissionBridge::ReloadActiveScene(engine());
}

// ---- per-frame buttons ------------------------------------------------------------------------

void DroneController::ManageUIButtons() {
  // The power-up counts are read from the save on each call, so a purchase shows without any
  // notice to the HUD. Without a save the HUD keeps the counts it has.
  if (MissionBridge::HasSave())
    hud_->SetPowerUpCounts(MissionBridge::GetInt("Inventory", "TotalNitroSeconds", 0),
                           MissionBridge::GetInt("Inventory", "OwnedShieldsCount", 0));
  // Missile counts come from the UCAV helper's inventory in memory and not from the save, so they
  // are shown even without one.
  hud_->SetMissileCounts(ucav_->inventory().Normal(), ucav_->inventory().purchasedPremium);
  // The covering screens and the pieces' conditions, as they stand this frame.
  RefreshHud(false);
}

void DroneController::PlayCommanderVoice(const std::vector<Clip>& voiceArray) {
  if (voiceArray.empty() || !commanderAudioSource) return;
  // A new line cuts off the one still playing, so voices do not overlap on this source.
  commanderAudioSource->Stop();
  // The upper bound is one past the last index: three clips give picks of 0 to 2. An empty slot in
  // the list leaves silence.
  const int pick = random().Range(0, static_cast<int>(voiceArray.size()));
  if (const Clip& clip = voiceArray[static_cast<size_t>(pick)]) commanderAudioSource->PlayOneShot(clip);
}

// Tells a press on a button from one meant for the flight. The general pointer is tested first,
// then the first finger by its id, and that just in the frame it goes down. Without an event
// system nothing counts as UI.
bool DroneController::IsPointerOverUI() const {
  auto* events = engine().GetSystem<engine::EventSystem>();
  if (!events) return false;
  if (events->IsPointerOverUI()) return true;
  const engine::Input& in = input();
  if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began)
    return events->IsPointerOverUI(in.GetTouch(0).fingerId);
  return false;
}

void DroneController::UpdateReservesUI() {
  // The second number is the size of the full fleet: 1 for a UCAV, otherwise the level's drones
  // plus one with the extra-drone perk, so 3 becomes 4.
  hud_->SetFleet(currentReserves,
                 isCurrentDroneUCAV ? 1 : baseDronesInLevel + (MissionBridge::HasExtraDronePerk() ? 1 : 0));
}

void DroneController::GlitchCamera(float intensity) {
  if (cameraFollow) cameraFollow->EnableGlitch(intensity);
}

// ---- state dump -------------------------------------------------------------------------------

void DroneController::WriteState(engine::JsonWriter& w) {
  w.BeginObject();
  w.Field("gameState", StateName(state()));
  // The UCAV flag is tested first, and Kamikaze is what is left, matching the conditions given to
  // the HUD.
  w.Field("droneKind", isCurrentDroneUCAV ? "UCAV" : isCurrentDroneQuadcopter ? "Quadcopter" : "Kamikaze");
  w.Field("currentForwardSpeed", currentForwardSpeed);
  w.Field("currentFuel", currentFuel);
  w.Field("maxFuelTime", maxFuelTime);
  w.Field("currentBoostTimer", currentBoostTimer);
  w.Field("isOffRail", isOffRail);
  const engine::Vec3 p = transform().position();
  w.Key("position").BeginArray().Number(p.x).Number(p.y).Number(p.z).EndArray();
  const engine::Vec3 e = transform().eulerAngles();
  w.Key("euler").BeginArray().Number(e.x).Number(e.y).Number(e.z).EndArray();
  w.Key("inputVector").BeginArray().Number(inputVector.x).Number(inputVector.y).EndArray();
  w.Field("hitCount", hitCount);
  w.Field("currentReserves", currentReserves);
  w.Field("maneuverSpeed", maneuverSpeed);
  w.Field("hasConsumedEnergy", hasConsumedEnergy);
  // Adds its fields to the object opened above, so it has to come before EndObject().
  WriteCombatState(w);
  w.EndObject();
}

void DroneController::WriteTexts(engine::JsonWriter& w) {
  w.BeginObject();
  // Collects what is on screen: objects that are inactive, by themselves or through a parent, and
  // disabled labels are skipped. The return ends the visit to one object, not the walk. Texts are
  // keyed by the object's name.
  engine().ForEachObject([&w](GameObject& go) {
    if (!go.activeInHierarchy()) return;
    if (auto* t = go.GetComponent<engine::Text>(); t && t->enabled()) w.Field(go.name(), t->text());
  });
  w.EndObject();
}

}  // namespace game
