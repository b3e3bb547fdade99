/*
 * Records the drone's recent poses in a ring buffer and plays them back through a second camera as
 * a coroutine. FixedUpdate fills the queue until StartReplay stops it; ReplayRoutine then drains
 * it one pose per physics step, fires the impact callback, starts the shake and waits out the
 * aftermath before restoring the main view. The flags tie the parts together: isReplaying tells
 * LateUpdate whether to scroll the ticker or keep the replay pieces hidden, and isShaking keeps
 * the orbit off the camera while ShakeCamera moves it.
 */
#include "game/world/ReplaySystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

// ---- queue ------------------------------------------------------------------------------------

void ReplayFrameQueue::Reserve(size_t capacity) {
  if (capacity <= ring_.size()) return;
  std::vector<ReplayFrame> grown(capacity);
  // Unrolls the ring so that the oldest frame lands in slot 0, which is why head_ restarts there.
  // An empty ring has count_ 0, so the modulo by its size is never reached.
  for (size_t i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
  ring_ = std::move(grown);
  head_ = 0;
}

void ReplayFrameQueue::Push(const ReplayFrame& frame) {
  // Grows before the slot is computed, so the modulo below never sees a size of 0. Capacity goes
  // 0, 8, 16 when nothing was reserved.
  if (count_ == ring_.size()) Reserve(std::max<size_t>(8, ring_.size() * 2));
  // The write slot wraps: in a ring of 8 with head_ 6 and 3 frames held, the new one goes to slot
  // 1.
  ring_[(head_ + count_) % ring_.size()] = frame;
  ++count_;
}

ReplayFrame ReplayFrameQueue::PopFront() {
  const ReplayFrame f = ring_[head_];
  head_ = (head_ + 1) % ring_.size();
  --count_;
  return f;
}

// ---- replay system --------------------------------------------------------------------------------

void ReplaySystem::Reflect(engine::TypeBuilder<ReplaySystem>& t) {
  t.Field("targetTrackerSquare", &ReplaySystem::targetTrackerSquare)
      .Field("droneTarget", &ReplaySystem::droneTarget)
      .Field("mainCamera", &ReplaySystem::mainCamera)
      .Field("cctvCamera", &ReplaySystem::cctvCamera)
      .Field("spyCameraNoiseOverlay", &ReplaySystem::spyCameraNoiseOverlay)
      .Field("newsTickerPanel", &ReplaySystem::newsTickerPanel)
      .Field("newsTextComponent", &ReplaySystem::newsTextComponent)
      .Field("levelNewsReports", &ReplaySystem::levelNewsReports)
      .Field("recordTime", &ReplaySystem::recordTime)
      .Field("spyOrbitSpeed", &ReplaySystem::spyOrbitSpeed)
      .Field("shakeDuration", &ReplaySystem::shakeDuration)
      .Field("shakeMagnitude", &ReplaySystem::shakeMagnitude)
      .Field("shakeSpeed", &ReplaySystem::shakeSpeed)
      .Field("tickerScrollSpeed", &ReplaySystem::tickerScrollSpeed)
      .Field("tickerHoldTime", &ReplaySystem::tickerHoldTime);
}

void ReplaySystem::Awake() {
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  // Room for the whole recording from the first step: recording then never allocates.
  frames.Reserve(FrameCapacity() + 1);
  if (engine::Text* text = newsTextComponent.get())
    if (auto* rect = text->GetComponent<engine::RectTransform>())
      tickerRestPosition_ = rect->anchoredPosition;
  // The writer captures this, so it must be removed before the component is gone; OnDestroy does
  // that.
  engine().AddStateWriter("replay", [this](engine::JsonWriter& w) { WriteState(w); });
  stateWriterAdded_ = true;
  HideNewsNetwork();
}

void ReplaySystem::Start() { HideNewsNetwork(); }

void ReplaySystem::OnDestroy() {
  // A duplicate that failed to claim the instance in Awake added no writer, and must not remove
  // the one belonging to the real instance.
  if (stateWriterAdded_) engine().RemoveStateWriter("replay");
}

// A recordTime of 1 s at a step of 0.02 s gives 50 frames; a ratio of 2.5 gives 2, and 3.5 gives
// 4. With 0, every recorded frame is trimmed at once and a replay goes straight to the impact.
size_t ReplaySystem::FrameCapacity() const {
  const float step = time().fixedDeltaTime;
  if (step <= 0 || recordTime <= 0) return 0;
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<size_t>(std::nearbyint(recordTime / step));
}

void ReplaySystem::FixedUpdate() {
  if (!isRecording) return;
  engine::GameObject* drone = droneTarget.get();
  if (!drone) return;
  const engine::Transform& t = drone->transform();
  // Pushed before the trim below, so the queue briefly holds one frame more than it keeps; Awake
  // reserves that extra slot.
  frames.Push({t.position(), t.rotation()});
  // While, not if: after a slowed physics step (the tutorial's slow motion) the length falls back
  // to recordTime at once instead of staying stretched.
  const size_t keep = FrameCapacity();
  while (frames.size() > keep) frames.PopFront();
}

void ReplaySystem::LateUpdate() {
  if (isReplaying) {
    if (engine::Text* text = newsTextComponent.get(); text && tickerScrollSpeed != 0)
      if (auto* rect = text->GetComponent<engine::RectTransform>()) {
        tickerElapsed_ += time().deltaTime;
        // Stays 0 during the hold. With a hold of 2 s and a speed of 40, the headline stands 60
        // units right of its rest position after 3.5 s.
        const float crawl = std::max(0.0f, tickerElapsed_ - tickerHoldTime);
        rect->anchoredPosition = tickerRestPosition_ + Vec2(tickerScrollSpeed * crawl, 0);
      }
    // Leaving here keeps the code below from switching off what ReplayRoutine has just shown.
    return;
  }
  SetPieceActive(newsTickerPanel.get(), false);
  SetPieceActive(spyCameraNoiseOverlay.get(), false);
  if (engine::Camera* cctv = cctvCamera.get()) SetPieceActive(&cctv->gameObject(), false);
}

void ReplaySystem::SetPieceActive(engine::GameObject* obj, bool active) {
  // Accepts null for pieces the scene does not have, and calls SetActive only on a real change, as
  // LateUpdate comes through here every frame.
  if (obj && obj->activeSelf() != active) obj->SetActive(active);
}

void ReplaySystem::HideNewsNetwork() {
  if (engine::Camera* cctv = cctvCamera.get()) SetPieceActive(&cctv->gameObject(), false);
  SetPieceActive(spyCameraNoiseOverlay.get(), false);
  SetPieceActive(newsTickerPanel.get(), false);
  // Undoes the switch-off made by ReplayRoutine, so the player gets the normal view back.
  if (engine::Camera* cam = mainCamera.get()) SetPieceActive(&cam->gameObject(), true);
}

std::string ReplaySystem::GetNewsReportForLevel(int level) const {
  // Besides giving a fallback text, this keeps last from becoming -1, which would hand clamp an
  // upper bound below its lower one.
  if (levelNewsReports.empty()) return PersianTextEngine::Fix(kBreakingNewsText);
  const int last = static_cast<int>(levelNewsReports.size()) - 1;
  // With 5 reports, level 1 shows entry 0 and level 9 shows entry 4; level 0 also falls back to
  // entry 0.
  return PersianTextEngine::Fix(levelNewsReports[static_cast<size_t>(std::clamp(level - 1, 0, last))]);
}

void ReplaySystem::StartReplay(std::function<void()> onCCTVImpact, std::function<void()> onReplayDone,
                               std::optional<Vec3> impactPoint) {
  // Recording must stop before playback: otherwise each physics step would push a pose while the
  // routine pops one, and the queue would not drain.
  isRecording = false;
  isReplaying = true;
  StartRoutine(ReplayRoutine(std::move(onCCTVImpact), std::move(onReplayDone), impactPoint));
}

void ReplaySystem::OrbitCctv(float degrees) {
  engine::Camera* cctv = cctvCamera.get();
  if (!cctv) return;
  engine::Transform& t = cctv->transform();
  // Turning about the vertical through the impact point keeps the camera's height and distance;
  // only its bearing changes, and LookAt then centres the point again.
  t.RotateAround(impactPoint_, engine::axis::kUp, degrees);
  t.LookAt(impactPoint_);
}

// Goes from world to screen pixels, to canvas units, to an offset from the square's anchor. Call
// it after the camera has moved, or the square lags behind by one step.
void ReplaySystem::TrackImpactPoint() {
  engine::RectTransform* square = targetTrackerSquare.get();
  engine::Camera* cctv = cctvCamera.get();
  if (!square || !cctv) return;
  const Vec3 screen = cctv->WorldToScreenPoint(impactPoint_);
  // Behind the camera the projection mirrors through the centre: the square stays where it was.
  if (screen.z <= 0) return;
  const engine::Canvas* canvas = square->GetComponentInParent<engine::Canvas>();
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  const Vec2 onCanvas = Vec2(screen.x, screen.y) / scale;
  // The anchored position is measured from the anchor inside the parent's rectangle.
  engine::Transform* parentTransform = square->transform().parent();
  const auto* parent =
      parentTransform ? parentTransform->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (parent && parent->laidOut()) {
    const engine::Rect& r = parent->rect();
    const Vec2 anchor = r.min + square->anchorMin * r.size;
    square->anchoredPosition = parent->CanvasToLocal(onCanvas) - anchor;
  } else {
    // Without a laid-out parent the whole canvas stands in for it: a point at (400, 200) on a 1000
    // by 600 canvas, anchored at the middle, gives (-100, -100).
    const Vec2 size = canvas ? canvas->size() : Vec2(0);
    square->anchoredPosition = onCanvas - square->anchorMin * size;
  }
}

engine::Routine ReplaySystem::ReplayRoutine(std::function<void()> onCCTVImpact,
                                            std::function<void()> onReplayDone,
                                            std::optional<Vec3> impactPoint) {
  // ---- set-up ----
  if (engine::Camera* cam = mainCamera.get()) SetPieceActive(&cam->gameObject(), false);
  // Settled before playback, which moves the drone back to its recorded poses; read later, its
  // position would no longer be where it ended.
  if (impactPoint)
    impactPoint_ = *impactPoint;
  else if (engine::GameObject* drone = droneTarget.get())
    impactPoint_ = drone->transform().position();
  if (engine::Camera* cctv = cctvCamera.get()) {
    SetPieceActive(&cctv->gameObject(), true);
    cctv->fieldOfView = kCctvFieldOfView;
    cctv->transform().SetPosition(impactPoint_ + kCctvOffset);
    cctv->transform().LookAt(impactPoint_);
  }
  if (engine::RectTransform* square = targetTrackerSquare.get()) SetPieceActive(&square->gameObject(), true);
  SetPieceActive(spyCameraNoiseOverlay.get(), true);
  SetPieceActive(newsTickerPanel.get(), true);
  if (engine::Text* text = newsTextComponent.get())
    if (const SaveManager* save = SaveManager::Instance()) {
      SetPieceActive(&text->gameObject(), true);
      text->SetText(GetNewsReportForLevel(save->currentPlayingLevel));
      tickerElapsed_ = 0;
      if (auto* rect = text->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = tickerRestPosition_;
    }
  droneRenderers_.clear();
  if (engine::GameObject* drone = droneTarget.get())
    for (engine::MeshRenderer* r : drone->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      // Enabled so that playback shows the drone even if its renderers were off; the list lets the
      // impact step hide the same ones.
      r->SetEnabled(true);
      droneRenderers_.emplace_back(r);
    }

  // ---- playback, at the recorded pace ----
  while (!frames.empty()) {
    const ReplayFrame f = frames.PopFront();
    if (engine::GameObject* drone = droneTarget.get())
      drone->transform().SetPositionAndRotation(f.pos, f.rot);
    // This loop advances once per physics step, hence the fixed step here and the frame time in
    // the aftermath.
    if (!isShaking) OrbitCctv(spyOrbitSpeed * time().fixedDeltaTime);
    TrackImpactPoint();
    co_await engine::NextPhysicsStep();
  }

  // ---- impact ----
  if (engine::RectTransform* square = targetTrackerSquare.get()) SetPieceActive(&square->gameObject(), false);
  if (onCCTVImpact) onCCTVImpact();
  // Runs alongside the aftermath loop: with the default 0.8 s shake, the orbit rests that long and
  // turns for roughly the remaining 1.2 s.
  if (engine::Camera* cctv = cctvCamera.get()) StartRoutine(ShakeCamera(&cctv->transform(), impactPoint_));
  for (auto& r : droneRenderers_)
    if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(false);

  // ---- aftermath ----
  float timer = 0;
  while (timer < kAftermathSeconds) {
    co_await engine::NextFrame();
    if (!isShaking) OrbitCctv(spyOrbitSpeed * time().deltaTime);
    timer += time().deltaTime;
  }

  // ---- end ----
  isReplaying = false;
  HideNewsNetwork();
  // The text object was switched on separately from its panel, and HideNewsNetwork handles only
  // the panel.
  if (engine::Text* text = newsTextComponent.get()) SetPieceActive(&text->gameObject(), false);
  // Comes last, so the callback finds the replay flag cleared and the main camera active again.
  if (onReplayDone) onReplayDone();
}

engine::Routine ReplaySystem::ShakeCamera(engine::Transform* camTransform, Vec3 lookTarget) {
  // The camera belongs to the scene; the routine dies with this component, which dies with it.
  engine::Ref<engine::GameObject> cam = &camTransform->gameObject();
  isShaking = true;
  // Each offset is taken from this fixed position, not from the previous frame's, so the shake
  // cannot drift.
  const Vec3 base = camTransform->position();
  float elapsed = 0;
  while (elapsed < shakeDuration) {
    if (!cam) break;
    engine::Transform& t = cam->transform();
    // Half a sine wave fades the shake in and out: 0 at the start, full strength at 0.4 s of 0.8
    // s, 0 again at the end. A zero duration skips the loop, so nothing divides by it.
    const float e = std::sin(std::numbers::pi_v<float> * elapsed / shakeDuration);
    const float s = static_cast<float>(time().time) * shakeSpeed;
    // Moves the noise from 0..1 to -1..1. The two samples run along different axes of the noise
    // field, so sideways and vertical motion differ.
    const float nx = 2 * (engine::PerlinNoise(s, 0) - 0.5f);
    const float ny = 2 * (engine::PerlinNoise(0, s) - 0.5f);
    t.SetPosition(base + e * shakeMagnitude * (nx * t.right() + ny * t.up()));
    t.LookAt(lookTarget);
    elapsed += time().deltaTime;
    co_await engine::NextFrame();
  }
  if (cam) {
    // The last offset drawn is rarely exactly zero, so the base is restored before the orbit takes
    // over again.
    cam->transform().SetPosition(base);
    cam->transform().LookAt(lookTarget);
  }
  isShaking = false;
}

void ReplaySystem::WriteState(engine::JsonWriter& w) {
  w.BeginObject();
  w.Field("isRecording", isRecording);
  w.Field("isReplaying", isReplaying);
  w.Field("isShaking", isShaking);
  w.Field("frames", static_cast<int>(frames.size()));
  const engine::Text* text = newsTextComponent.get();
  // Checks the whole hierarchy, so text under a hidden panel is reported as null although it still
  // holds a string.
  if (text && text->gameObject().activeInHierarchy())
    w.Field("ticker", text->text());
  else
    w.Key("ticker").Null();
  w.EndObject();
}

}  // namespace game
