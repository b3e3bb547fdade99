/*
 * Runs a target through its life: intact, damaged, wrecked and intact again. Start records how the
 * wreck's pieces lie and then calls ResetTarget, which defines the intact state. Damage lowers the
 * health until ManualTriggerHit swaps the models, throws the debris and reports the loss.
 * isTargetHit guards that path, so nothing is reported again before a reset. The replay uses the
 * same swap without the report.
 */
#include "game/world/FinalTarget.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/effects/EffectPool.h"
#include "game/save/SaveManager.h"
#include "game/world/MissionManager.h"
#include "game/world/PathAnimator.h"

namespace game {

namespace {
// Accepts an unset reference, and leaves an object alone when it already has the wanted state.
void SetActive(engine::GameObject* obj, bool active) {
  if (obj && obj->activeSelf() != active) obj->SetActive(active);
}
}  // namespace

void FinalTarget::Reflect(engine::TypeBuilder<FinalTarget>& t) {
  t.Field("normalModel", &FinalTarget::normalModel)
      .Field("destroyedModel", &FinalTarget::destroyedModel)
      .Field("maxHealth", &FinalTarget::maxHealth)
      .Field("healthBarSlider", &FinalTarget::healthBarSlider)
      .Field("healthBarCanvas", &FinalTarget::healthBarCanvas)
      .Field("persistentSmokePrefab", &FinalTarget::persistentSmokePrefab)
      .Field("redArrowIndicator", &FinalTarget::redArrowIndicator)
      .Field("targetAnimator", &FinalTarget::targetAnimator);
}

void FinalTarget::Awake() {
  // One writer lists every target of the loaded scene; each target re-adding it is harmless.
  engine::Engine* e = &engine();
  // The writer captures the engine and not this target, so it doesn't depend on the target that
  // added it last.
  engine().AddStateWriter("targets", [e](engine::JsonWriter& w) { WriteTargets(*e, w); });
}

void FinalTarget::Start() {
  // The rest poses must be recorded before ResetTarget, which ends up moving the pieces back to
  // them.
  if (engine::GameObject* wreck = destroyedModel.get())
    for (engine::Transform* child : wreck->transform().children())
      debrisRest_.push_back({&child->gameObject(), child->localPosition(), child->localRotation()});
  if (!targetAnimator) targetAnimator = GetComponent<PathAnimator>();
  ResetTarget();
  if (MissionManager* m = MissionManager::Instance()) m->TargetAppeared();
}

void FinalTarget::ResetTarget() {
  isTargetHit = false;
  animationStarted = false;
  currentHealth = maxHealth;
  // Back to the start of the path, then held there: the animator stays off until
  // StartPathAnimation.
  if (PathAnimator* anim = targetAnimator.get()) {
    anim->ResetToInitialPose();
    anim->SetEnabled(false);
  }
  if (engine::Slider* bar = healthBarSlider.get()) bar->SetValue(1);
  SetActive(healthBarCanvas, false);
  SetActive(normalModel, true);
  // Hidden first: the pieces' bodies leave the world, so the rest pose is not overwritten.
  SetActive(destroyedModel, false);
  RestoreDebris();
  // Intact, the target lets the drone fly into it so that the contact is reported.
  if (auto* volume = GetComponent<engine::Collider>()) volume->isTrigger = true;
  const SaveManager* save = SaveManager::Instance();
  // On the tutorial level the tutorial shows the arrow when it asks for the strike.
  SetActive(redArrowIndicator, !(save && save->currentPlayingLevel == 0));
  // The reference is dropped after the despawn, so the next swap can't hand the same smoke back a
  // second time.
  EffectPool::Despawn(engine(), activeSmokeInstance.get());
  activeSmokeInstance.reset();
}

// ResetTarget sends an animated target to its initial pose, so the present pose is saved first and
// put back last.
void FinalTarget::ResetTargetInPlace() {
  const engine::Vec3 position = transform().position();
  const engine::Quat rotation = transform().rotation();
  ResetTarget();
  transform().SetPositionAndRotation(position, rotation);
}

void FinalTarget::StartPathAnimation() {
  // A wreck never starts moving, and a second call changes nothing until ResetTarget clears
  // animationStarted.
  if (animationStarted || isTargetHit) return;
  if (PathAnimator* anim = targetAnimator.get()) anim->SetEnabled(true);
  animationStarted = true;
}

void FinalTarget::LateUpdate() {
  engine::GameObject* panel = healthBarCanvas.get();
  if (!panel || !panel->activeInHierarchy()) return;
  const engine::Camera* cam = engine::Camera::Main(engine());
  if (!cam) return;
  // Looking at the camera turns the panel's back to it; half a turn shows its face.
  panel->transform().LookAt(cam->transform().position());
  panel->transform().Rotate(engine::axis::kUp, 180, engine::Space::Self);
}

// The bar shows the share of health left: with maxHealth 100, a hit of 30 leaves 70 and sets it to
// 0.7. A further 80 brings the health to -10, which destroys the target. A maxHealth of zero gives
// an empty bar instead of a division by zero.
void FinalTarget::TakeDamage(float amount) {
  if (isTargetHit) return;
  currentHealth -= amount;
  if (engine::Slider* bar = healthBarSlider.get())
    bar->SetValue(maxHealth > 0 ? currentHealth / maxHealth : 0);
  ShowHealthBar();
  if (currentHealth <= 0) ManualTriggerHit();
}

void FinalTarget::ShowHealthBar() {
  if (!isTargetHit) SetActive(healthBarCanvas, true);
}

void FinalTarget::ManualTriggerHit() {
  if (isTargetHit) return;
  // Set before anything is published, so a listener that calls TakeDamage or ManualTriggerHit on
  // this target returns at once.
  isTargetHit = true;
  if (PathAnimator* anim = targetAnimator.get()) anim->SetEnabled(false);
  SetActive(normalModel, false);
  SetActive(healthBarCanvas, false);
  SwapToDestroyedModel(true);

  // The event goes out before the mission manager is told, and by then the wreck is already
  // showing.
  engine().events().Publish(TargetDestroyed{this});
  if (MissionManager* m = MissionManager::Instance()) m->NoteTargetDestroyed(*this);
}

void FinalTarget::ShowWreckForReplay() {
  SwapToDestroyedModel(true);
  // Set by hand because the swap leaves it alone; later damage is then ignored and no event is
  // published.
  isTargetHit = true;
}

void FinalTarget::SwapToDestroyedModel(bool throwDebris) {
  SetActive(normalModel, false);
  SetActive(destroyedModel, true);
  SetActive(redArrowIndicator, false);
  if (persistentSmokePrefab) {
    // A second swap without a reset (the replay) replaces the smoke instead of stacking it.
    EffectPool::Despawn(engine(), activeSmokeInstance.get());
    activeSmokeInstance =
        EffectPool::Spawn(engine(), persistentSmokePrefab, transform().position(), engine::Identity());
  }
  // Thrown only after the wreck is active, since hidden pieces have no bodies in the world to
  // push.
  if (throwDebris) ThrowDebris();
}

// Pushes each direct child of the wreck away from the target's position. A missing body or
// collider is added on the first throw and found again on later ones.
void FinalTarget::ThrowDebris() {
  engine::GameObject* wreck = destroyedModel.get();
  if (!wreck) return;
  const engine::Vec3 center = transform().position();
  for (engine::Transform* child : wreck->transform().children()) {
    engine::GameObject& piece = child->gameObject();
    auto* body = piece.GetComponent<engine::Rigidbody>();
    if (!body) body = piece.AddComponent<engine::Rigidbody>();
    // A kinematic body ignores forces, so this has to come before the explosion.
    body->isKinematic = false;
    body->mass = DEBRIS_MASS;
    body->AddExplosionForce(DEBRIS_FORCE, center, DEBRIS_RADIUS, 0, engine::ForceMode::Impulse);
    auto* volume = piece.GetComponent<engine::Collider>();
    if (!volume) volume = piece.AddComponent<engine::BoxCollider>();
    // As a trigger the piece would pass through the ground instead of landing on it.
    volume->isTrigger = false;
  }
}

// Puts the pieces back where Start found them. Their bodies are kept, so both velocities are
// zeroed; otherwise the next throw would add to the motion left from the last one.
void FinalTarget::RestoreDebris() {
  for (DebrisRest& rest : debrisRest_) {
    engine::GameObject* piece = rest.piece.get();
    if (!piece) continue;
    piece->transform().SetLocalPositionAndRotation(rest.localPosition, rest.localRotation);
    if (auto* body = piece->GetComponent<engine::Rigidbody>()) {
      body->SetVelocity(engine::Vec3(0));
      body->SetAngularVelocity(engine::Vec3(0));
    }
  }
}

void FinalTarget::WriteTargets(engine::Engine& engine, engine::JsonWriter& w) {
  w.BeginArray();
  for (FinalTarget* t : engine.FindObjectsOfType<FinalTarget>(true)) {
    w.BeginObject();
    w.Field("name", t->gameObject().name());
    w.Field("isTargetHit", t->isTargetHit);
    w.Field("currentHealth", t->currentHealth);
    const engine::Vec3 p = t->transform().position();
    w.Key("position").BeginArray().Number(p.x).Number(p.y).Number(p.z).EndArray();
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace game
