/*
 * Keeps a running record of drone and camera poses and plays it from the newest back to the
 * oldest, and sells revives for diamonds. RecordRewindData fills two buffers of equal capacity,
 * PerformRewindRoutine walks them in reverse one step per frame and then empties them. Both halves
 * reach the rest of the mission through the hooks given to Bind, and an unset hook is skipped.
 */
#include "game/mission/RewindRevive.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/render/Camera.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/MissionBridge.h"
#include "game/save/SaveManager.h"

namespace game {

void RewindRevive::Reflect(engine::TypeBuilder<RewindRevive>& t) {
  t.Field("maxRewindFrames", &RewindRevive::maxRewindFrames)
      .Field("rewindSpeedMultiplier", &RewindRevive::rewindSpeedMultiplier)
      .Field("rewindAudioClip", &RewindRevive::rewindAudioClip);
}

// Stores the address of the flow, which therefore has to outlive its use here.
void RewindRevive::Bind(const MissionFlow& flow, Hooks hooks) {
  flow_ = &flow;
  hooks_ = std::move(hooks);
}

void RewindRevive::WriteState(engine::JsonWriter& w) const {
  w.Field("isRewinding", isRewinding_);
  w.Field("rewindFrames", rewindDronePoses_.size());
  w.Field("currentLevelReviveCost", currentLevelReviveCost_);
}

// Setting the capacity also empties a buffer, so resizing drops whatever was recorded.
void RewindRevive::SizeRecording() {
  rewindDronePoses_.SetCapacity(maxRewindFrames);
  rewindCamPoses_.SetCapacity(maxRewindFrames);
}

void RewindRevive::ClearRecording() {
  rewindDronePoses_.Clear();
  rewindCamPoses_.Clear();
}

void RewindRevive::RecordRewindData() {
  // Sized when the scene starts; a capacity changed since then takes effect here, once.
  if (rewindDronePoses_.capacity() != maxRewindFrames) SizeRecording();
  const engine::Transform& tr = transform();
  rewindDronePoses_.Push(tr.position(), tr.rotation());
  // A frame without a camera adds a drone pose alone, so this buffer can be the shorter one; the
  // playback checks its size separately.
  if (const engine::Camera* cam = hooks_.mainCamera ? hooks_.mainCamera() : nullptr) {
    const engine::Transform& ct = cam->transform();
    rewindCamPoses_.Push(ct.position(), ct.rotation());
  }
}

void RewindRevive::StartRewind() { StartRoutine(PerformRewindRoutine()); }

engine::Routine RewindRevive::PerformRewindRoutine() {
  isRewinding_ = true;
  engine::AudioSource* audio = hooks_.rewindAudio ? hooks_.rewindAudio() : nullptr;
  if (audio && rewindAudioClip) {
    audio->clip = rewindAudioClip;
    audio->loop = true;
    audio->Play();
  }
  // Asked again on each use, since the camera or its follower may be gone or replaced between two
  // frames of the playback.
  auto camera = [this] { return hooks_.mainCamera ? hooks_.mainCamera() : nullptr; };
  auto follow = [this] { return hooks_.cameraFollow ? hooks_.cameraFollow() : nullptr; };
  const bool hasCamera = camera() != nullptr;
  if (CameraFollow* f = follow(); hasCamera && f) f->SetEnabled(false);

  // At least 1, because a step of 0 would never end the loop. With 1500 poses and a step of 6 it
  // visits 1499, 1493 and so on down to 5, which takes 250 frames.
  const int32_t step = std::max(rewindSpeedMultiplier, 1);
  for (int32_t i = rewindDronePoses_.size() - 1; i >= 0; i -= step) {
    // A drone lost or a mission won meanwhile ends the playback where it is.
    if (flow_ && (flow_->state() == GameState::Exploded || flow_->state() == GameState::Won)) break;
    const RewindBuffer::Pose& pose = rewindDronePoses_[i];
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (engine::Camera* cam = camera(); cam && i < rewindCamPoses_.size()) {
      const RewindBuffer::Pose& c = rewindCamPoses_[i];
      cam->transform().SetPositionAndRotation(c.position, c.rotation);
    }
    co_await engine::NextFrame();
  }

  if (engine::AudioSource* a = hooks_.rewindAudio ? hooks_.rewindAudio() : nullptr) a->Stop();
  if (CameraFollow* f = follow()) f->SetEnabled(true);
  // The next rewind then holds only flight made after this one.
  ClearRecording();
  isRewinding_ = false;
  MissionBridge::ReplayFinalTutorial();
}

void RewindRevive::ReviveWithDiamonds() {
  SaveManager* save = SaveManager::Instance();
  if (!save || !save->SpendDiamonds(currentLevelReviveCost_)) return;
  // Raised before the hook runs, so ReviveCost already gives the next price there: 1 for the first
  // revive, then 2, then 3. A refused payment leaves it as it was.
  ++currentLevelReviveCost_;
  if (hooks_.revived) hooks_.revived();
}

}  // namespace game
