#include "game/mission/MissionBridge.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DigitalGlitch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/effects/MobileDepthOfField.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/progression/ChallengeManager.h"
#include "game/progression/EnergyManager.h"
#include "game/save/SaveManager.h"
#include "game/world/DefenseManager.h"
#include "game/world/FinalTarget.h"
#include "game/world/LevelInfoUI.h"

namespace game {

using engine::GameObject;

// ---- save manager -----------------------------------------------------------------------------

bool MissionBridge::HasSave() { return SaveManager::Instance() != nullptr; }

bool MissionBridge::IsTutorialLevel() {
  const SaveManager* s = SaveManager::Instance();
  return s && s->currentPlayingLevel == 0;
}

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

int MissionBridge::GetInt(std::string_view section, std::string_view key, int defaultValue) {
  const SaveManager* s = SaveManager::Instance();
  return s ? s->GetInt(section, key, defaultValue) : defaultValue;
}

void MissionBridge::SetInt(std::string_view section, std::string_view key, int value) {
  if (SaveManager* s = SaveManager::Instance()) s->SetInt(section, key, value);
}

void MissionBridge::SaveDb() {
  if (SaveManager* s = SaveManager::Instance()) s->SaveDb();
}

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

// ---- UI -----------------------------------------------------------------------------------------

void MissionBridge::SetText(GameObject* obj, std::string_view text) {
  if (!obj) return;
  if (auto* t = obj->GetComponent<engine::Text>(); t && t->text() != text) t->SetText(std::string(text));
}

std::optional<std::string> MissionBridge::GetText(GameObject* obj) {
  if (obj)
    if (auto* t = obj->GetComponent<engine::Text>()) return t->text();
  return std::nullopt;
}

void MissionBridge::SetTextAlpha(GameObject* obj, float alpha) {
  if (!obj) return;
  if (auto* g = obj->GetComponent<engine::Graphic>()) g->color.a = alpha;
}

void MissionBridge::SetSlider(GameObject* obj, float maxValue, float value) {
  if (!obj) return;
  if (auto* s = obj->GetComponent<engine::Slider>()) {
    s->maxValue = maxValue;
    s->SetValue(value);
  }
}

void MissionBridge::SetSliderValue(GameObject* obj, float value) {
  if (!obj) return;
  if (auto* s = obj->GetComponent<engine::Slider>()) s->SetValue(value);
}

void MissionBridge::SetImageSprite(GameObject* obj, const std::string& spritePath) {
  if (!obj || spritePath.empty()) return;
  if (auto* img = obj->GetComponent<engine::Image>()) {
    img->sprite.path = spritePath;
    img->sprite.asset = obj->engine().assets().Load<engine::Sprite>(spritePath);
  }
}

engine::Vec2 MissionBridge::GetAnchoredPosition(GameObject* obj) {
  if (obj)
    if (auto* r = obj->GetComponent<engine::RectTransform>()) return r->anchoredPosition;
  // Without a UI rectangle the object's local position stands in, so the slide still moves it.
  return obj ? engine::Vec2(obj->transform().localPosition()) : engine::Vec2(0);
}

void MissionBridge::SetAnchoredPosition(GameObject* obj, engine::Vec2 position) {
  if (!obj) return;
  if (auto* r = obj->GetComponent<engine::RectTransform>()) {
    r->anchoredPosition = position;
    return;
  }
  const engine::Vec3 p = obj->transform().localPosition();
  obj->transform().SetLocalPosition(engine::Vec3(position.x, position.y, p.z));
}

void MissionBridge::BindButton(GameObject* obj, std::function<void()> onClick) {
  if (!obj) return;
  if (auto* b = obj->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(onClick));
}

void MissionBridge::SetInteractable(GameObject* obj, bool interactable) {
  if (auto* b = obj ? obj->GetComponent<engine::Button>() : nullptr) b->interactable = interactable;
}

void MissionBridge::PlayExplosionHaptic() {
  if (HapticManager* h = HapticManager::Instance()) h->PlayExplosionHaptic();
}

bool MissionBridge::IsPointerOverUI(engine::Engine& engine, int fingerId) {
  if (auto* es = engine.GetSystem<engine::EventSystem>())
    return fingerId < 0 ? es->IsPointerOverUI() : es->IsPointerOverUI(fingerId);
  return false;
}

void MissionBridge::CollectTexts(engine::Engine& engine,
                                 std::vector<std::pair<std::string, std::string>>& out) {
  engine.ForEachObject([&out](GameObject& go) {
    if (!go.activeInHierarchy()) return;
    if (auto* t = go.GetComponent<engine::Text>(); t && t->enabled()) out.emplace_back(go.name(), t->text());
  });
}

// ---- audio --------------------------------------------------------------------------------------

namespace {
engine::AudioSource* AsSource(engine::Component* c) { return dynamic_cast<engine::AudioSource*>(c); }
}  // namespace

engine::Component* MissionBridge::AddAudioSource(GameObject& obj, bool loop) {
  auto* s = obj.AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->loop = loop;
  return s;
}

void MissionBridge::SetClip(engine::Component* source, const engine::AssetRef<engine::AudioClip>& clip,
                            bool loop) {
  if (auto* s = AsSource(source)) {
    s->clip = clip;
    s->loop = loop;
  }
}

bool MissionBridge::HasClip(engine::Component* source) {
  auto* s = AsSource(source);
  return s && s->clip;
}

void MissionBridge::Play(engine::Component* source) {
  if (auto* s = AsSource(source); s && s->clip) s->Play();
}

void MissionBridge::PlayOneShot(engine::Component* source, const engine::AssetRef<engine::AudioClip>& clip) {
  if (auto* s = AsSource(source); s && clip) s->PlayOneShot(clip);
}

void MissionBridge::Stop(engine::Component* source) {
  if (auto* s = AsSource(source)) s->Stop();
}

void MissionBridge::Pause(engine::Component* source) {
  if (auto* s = AsSource(source)) s->Pause();
}

void MissionBridge::UnPause(engine::Component* source) {
  if (auto* s = AsSource(source)) s->UnPause();
}

bool MissionBridge::IsPlaying(engine::Component* source) {
  auto* s = AsSource(source);
  return s && s->isPlaying();
}

void MissionBridge::SetVolumePitch(engine::Component* source, float volume, float pitch) {
  if (auto* s = AsSource(source)) {
    s->volume = volume;
    s->pitch = pitch;
  }
}

void MissionBridge::PlayClipAtPoint(engine::Engine& engine, const engine::AssetRef<engine::AudioClip>& clip,
                                    engine::Vec3 position) {
  if (clip) engine::PlayClipAtPoint(engine, clip, position, 1);
}

// ---- meshes -------------------------------------------------------------------------------------

void MissionBridge::HideMeshes(GameObject& obj) {
  for (auto* r : obj.GetComponentsInChildren<engine::MeshRenderer>()) r->SetEnabled(false);
}

// ---- particles ----------------------------------------------------------------------------------

void MissionBridge::ParticlePlay(GameObject* obj) {
  if (!obj) return;
  if (auto* p = obj->GetComponent<engine::ParticleSystem>()) p->Play();
}

void MissionBridge::ParticleStop(GameObject* obj, bool clear) {
  if (!obj) return;
  if (auto* p = obj->GetComponent<engine::ParticleSystem>()) p->Stop(clear);
}

bool MissionBridge::ParticleIsPlaying(GameObject* obj) {
  if (!obj) return false;
  auto* p = obj->GetComponent<engine::ParticleSystem>();
  return p && p->isEmitting();
}

void MissionBridge::ParticleSetRateAndSpeed(GameObject* obj, float rate, float startSpeed) {
  if (!obj) return;
  if (auto* p = obj->GetComponent<engine::ParticleSystem>()) {
    p->emissionRate = rate;
    p->startSpeed = startSpeed;
  }
}

void MissionBridge::StopAllParticles(GameObject& obj) {
  for (auto* p : obj.GetComponentsInChildren<engine::ParticleSystem>(true)) p->Stop(true);
}

// ---- physics ------------------------------------------------------------------------------------

void MissionBridge::SphereCastAll(engine::Engine& engine, engine::Vec3 origin, float radius,
                                  engine::Vec3 direction, float distance, std::vector<GameObject*>& hits) {
  thread_local std::vector<engine::RaycastHit> scratch;
  scratch.clear();
  if (auto* world = engine.GetSystem<engine::PhysicsWorld>())
    world->SphereCastAll(origin, radius, direction, scratch, distance);
  for (auto& h : scratch)
    if (GameObject* go = h.gameObject()) hits.push_back(go);
}

void MissionBridge::Throw(GameObject& obj, float mass, engine::Vec3 impulse, engine::Vec3 angularImpulse) {
  // A volume so the thrown part tumbles onto the ground instead of falling through it.
  if (!obj.GetComponentInChildren<engine::Collider>(true))
    obj.AddComponent<engine::SphereCollider>()->radius = 0.4f;
  auto* body = obj.GetComponent<engine::Rigidbody>();
  if (!body) body = obj.AddComponent<engine::Rigidbody>();
  body->isKinematic = false;
  body->useGravity = true;
  body->mass = mass;
  body->AddForce(impulse, engine::ForceMode::Impulse);
  body->AddTorque(angularImpulse, engine::ForceMode::Impulse);
}

// ---- camera -------------------------------------------------------------------------------------

bool MissionBridge::SetGlitch(GameObject& camera, bool on, float intensity) {
  auto* glitch = camera.GetComponent<engine::DigitalGlitch>();
  if (!glitch) return false;
  glitch->intensity = on ? intensity : 0;
  glitch->SetEnabled(on);
  return true;
}

// ---- scene --------------------------------------------------------------------------------------

void MissionBridge::ReloadActiveScene(engine::Engine& engine) {
  SaveDb();
  engine.scenes().ReloadActiveScene();
}

// ---- managers of other subsystems ---------------------------------------------------------------
// Each of these joins its manager once that manager is part of the game; until then the call is
// skipped exactly as it is when the manager's instance is missing from a scene.

void MissionBridge::FadeToNormalMusic() {
  if (AudioManager* a = AudioManager::Instance()) a->FadeToNormalMusic();
}

void MissionBridge::FadeToRadioEffect() {
  if (AudioManager* a = AudioManager::Instance()) a->FadeToRadioEffect();
}

void MissionBridge::PlaySound(const engine::AssetRef<engine::AudioClip>& clip) {
  if (AudioManager* a = AudioManager::Instance(); a && clip) a->PlaySound(clip);
}

std::optional<bool> MissionBridge::UseEnergy() {
  EnergyManager* energy = EnergyManager::Instance();
  if (!energy) return std::nullopt;
  return energy->UseEnergy();
}

void MissionBridge::AddChallengeProgress(int missionType, int amount) {
  if (ChallengeManager* challenges = ChallengeManager::Instance())
    challenges->AddProgress(missionType, amount);
}

bool MissionBridge::IsCinematicIntroActive() {
  const MenuManager* m = MenuManager::Instance();
  return m && m->isCinematicIntroActive;
}

bool MissionBridge::IsGarageOpen() {
  const MenuManager* m = MenuManager::Instance();
  return m && m->IsGarageOpen();
}

void MissionBridge::MenuShowLaunchPrepUI() {
  if (MenuManager* m = MenuManager::Instance()) m->ShowLaunchPrepUI();
}

bool MissionBridge::MenuOpenPanel(int index) {
  MenuManager* m = MenuManager::Instance();
  if (!m) return false;
  m->OpenPanel(index);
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

void MissionBridge::SetDefenseCanShoot(bool canShoot) {
  if (DefenseManager* d = DefenseManager::Instance()) d->canShoot = canShoot;
}

bool MissionBridge::IsTargetObject(GameObject& obj) {
  return obj.GetComponentInParent<FinalTarget>() != nullptr;
}

bool MissionBridge::StartRewind(DroneController&) { return false; }                    // rewind
void MissionBridge::RecordRewindData(DroneController&) {}                              // rewind
bool MissionBridge::EnterOrbitState(DroneController&, engine::Vec3) { return false; }  // UCAV orbit

}  // namespace game
