/*
 * Passes the mission's requests to single-instance managers, looking the instance up again on each
 * call and storing no pointer, so a manager may appear or go away between two calls. When the
 * instance is null, a query answers with a fixed neutral value and a command does nothing. Two
 * functions differ: digit conversion is a static call that needs no instance, and the scene reload
 * goes through the engine passed in.
 */
#include "game/mission/MissionBridge.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/effects/MobileDepthOfField.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SettingsManager.h"
#include "game/mission/DroneController.h"
#include "game/progression/ChallengeManager.h"
#include "game/progression/EnergyManager.h"
#include "game/save/SaveManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/world/DefenseManager.h"
#include "game/world/LevelInfoUI.h"
#include "game/world/ReplaySystem.h"

namespace game {

// ---- save manager -----------------------------------------------------------------------------

bool MissionBridge::HasSave() { return SaveManager::Instance() != nullptr; }

// CurrentPlayingLevel gives 0 both for level 0 and for an absent save manager. This test asks for
// the manager as well, so without one it answers false although the level reads as 0.
bool MissionBridge::IsTutorialLevel() {
  const SaveManager* s = SaveManager::Instance();
  return s && s->currentPlayingLevel == 0;
}

// A caller that must tell a real 0 from the fallback has to ask HasSave first; the same holds for
// SelectedDroneID.
int MissionBridge::CurrentPlayingLevel() {
  const SaveManager* s = SaveManager::Instance();
  return s ? s->currentPlayingLevel : 0;
}

int MissionBridge::SelectedDroneID() {
  const SaveManager* s = SaveManager::Instance();
  return s ? s->selectedDroneID : 0;
}

bool MissionBridge::HasExtraDronePerk() {
  const SaveManager* s = SaveManager::Instance();
  return s && s->hasExtraDronePerk;
}

// The caller's default serves twice: it is handed to the save manager's own lookup, and it is the
// answer when there is no manager.
int MissionBridge::GetInt(std::string_view section, std::string_view key, int defaultValue) {
  const SaveManager* s = SaveManager::Instance();
  return s ? s->GetInt(section, key, defaultValue) : defaultValue;
}

// Without a save manager the value is dropped, and a later GetInt of the same key answers with its
// caller's default.
void MissionBridge::SetInt(std::string_view section, std::string_view key, int value) {
  if (SaveManager* s = SaveManager::Instance()) s->SetInt(section, key, value);
}

void MissionBridge::SaveDb() {
  if (SaveManager* s = SaveManager::Instance()) s->SaveDb();
}

// The fallback here is level 1, while GetEquippedPart falls back to 0, so code that scales by the
// level must not assume both start at the same number.
int MissionBridge::GetUpgradeLevel(int droneID, std::string_view attr) {
  const SaveManager* s = SaveManager::Instance();
  return s ? s->GetUpgradeLevel(droneID, attr) : 1;
}

int MissionBridge::GetEquippedPart(int droneID, std::string_view category) {
  const SaveManager* s = SaveManager::Instance();
  return s ? s->GetEquippedPart(droneID, category) : 0;
}

std::string MissionBridge::ToPersianNumber(std::string_view text) {
  return SaveManager::ToPersianNumber(text);
}

void MissionBridge::PlayExplosionHaptic() {
  if (HapticManager* h = HapticManager::Instance()) h->PlayExplosionHaptic();
}

// ---- scene --------------------------------------------------------------------------------------

void MissionBridge::ReloadActiveScene(engine::Engine& engine) {
  // The save comes before the reload request. Without a save manager SaveDb does nothing and the
  // scene is still reloaded.
  SaveDb();
  engine.scenes().ReloadActiveScene();
}

// ---- managers of other subsystems ---------------------------------------------------------------

void MissionBridge::FadeToNormalMusic() {
  if (AudioManager* a = AudioManager::Instance()) a->FadeToNormalMusic();
}

void MissionBridge::FadeToRadioEffect() {
  if (AudioManager* a = AudioManager::Instance()) a->FadeToRadioEffect();
}

void MissionBridge::PlaySound(const engine::AssetRef<engine::AudioClip>& clip) {
  // An empty clip reference is dropped here too, so callers may pass a sound the scene left
  // unassigned.
  if (AudioManager* a = AudioManager::Instance(); a && clip) a->PlaySound(clip);
}

// There are three answers, and testing the optional itself only tells whether a manager exists: a
// refused payment is an optional holding false, which still converts to true. Callers have to look
// at the value inside, for example with value_or(true) where a missing manager means a free
// launch.
std::optional<bool> MissionBridge::UseEnergy() {
  EnergyManager* energy = EnergyManager::Instance();
  if (!energy) return std::nullopt;
  return energy->UseEnergy();
}

void MissionBridge::AddChallengeProgress(int missionType, int amount) {
  if (ChallengeManager* challenges = ChallengeManager::Instance())
    challenges->AddProgress(missionType, amount);
}

// An absent menu reads as no intro, so a caller that waits for the intro to end is not held up.
bool MissionBridge::IsCinematicIntroActive() {
  const MenuManager* m = MenuManager::Instance();
  return m && m->isCinematicIntroActive;
}

int MissionBridge::MenuOpenPanelIndex() {
  const MenuManager* m = MenuManager::Instance();
  return m ? m->currentOpenPanelIndex : -1;
}

bool MissionBridge::IsGarageOpen() {
  const MenuManager* m = MenuManager::Instance();
  return m && m->IsGarageOpen();
}

void MissionBridge::MenuShowLaunchPrepUI() {
  if (MenuManager* m = MenuManager::Instance()) m->ShowLaunchPrepUI();
}

// True means that the request reached a menu, not that the panel is known to be open; the index is
// passed on unchecked.
bool MissionBridge::MenuOpenPanel(int index) {
  MenuManager* m = MenuManager::Instance();
  if (!m) return false;
  m->OpenPanel(index);
  return true;
}

bool MissionBridge::IsSettingsOpen() {
  const SettingsManager* s = SettingsManager::Instance();
  return s && s->IsPanelOpen();
}

bool MissionBridge::IsReplaying() {
  const ReplaySystem* r = ReplaySystem::Instance();
  return r && r->isReplaying;
}

bool MissionBridge::IsTutorialFilmPlaying() {
  const TutorialManager* t = TutorialManager::Instance();
  return t && t->isFilmPlaying();
}

// As with MenuOpenPanel, the result tells whether there was a manager to ask.
bool MissionBridge::OpenSettings() {
  SettingsManager* s = SettingsManager::Instance();
  if (!s) return false;
  s->OpenSettings();
  return true;
}

void MissionBridge::MenuHideAllUIForLaunch() {
  if (MenuManager* m = MenuManager::Instance()) m->HideAllUIForLaunch();
}

void MissionBridge::MenuRestoreBottomTabsUI() {
  if (MenuManager* m = MenuManager::Instance()) m->RestoreBottomTabsUI();
}

void MissionBridge::LevelInfoHideJuicy() {
  if (LevelInfoUI* l = LevelInfoUI::Instance()) l->HideJuicy();
}

void MissionBridge::LevelInfoShowJuicy() {
  if (LevelInfoUI* l = LevelInfoUI::Instance()) l->ShowJuicy();
}

void MissionBridge::FadeBlur(float targetAlpha, float duration) {
  if (MobileDepthOfField* d = MobileDepthOfField::Instance()) d->FadeBlur(targetAlpha, duration);
}

void MissionBridge::TransitionBlur(float distance, float range, float falloff, float alpha, float duration) {
  if (MobileDepthOfField* d = MobileDepthOfField::Instance())
    d->TransitionSettings(distance, range, falloff, alpha, duration);
}

void MissionBridge::ResumeDefense() {
  if (DefenseManager* d = DefenseManager::Instance()) d->ResumeDefense();
}

void MissionBridge::ClearAllActiveMissiles() {
  if (DefenseManager* d = DefenseManager::Instance()) d->ClearAllActiveMissiles();
}

void MissionBridge::PauseDefense() {
  if (DefenseManager* d = DefenseManager::Instance()) d->PauseDefense();
}

void MissionBridge::ReplayFinalTutorial() {
  if (TutorialManager* t = TutorialManager::Instance()) t->ReplayFinalTutorial();
}

}  // namespace game
