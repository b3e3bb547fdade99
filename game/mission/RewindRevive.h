#pragma once
// Two second chances that spend no drone of the fleet: the rewind, which plays the last stretch of
// flight backwards when the drone has flown past its target and lets it fly on from there, and the
// revive on the defeat screen, which brings the lost drone back for diamonds at a price that rises
// with each revive of the level. A component of the mission object: the controller records each
// flying frame here and starts the rewind; the drone a revive brings back is the controller's.
#include <cstdint>
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/mission/MissionFlow.h"
#include "game/mission/RewindBuffer.h"

namespace engine {
class AudioSource;
class Camera;
class JsonWriter;
}  // namespace engine

namespace game {

class CameraFollow;

class RewindRevive : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<RewindRevive>& t);

  // What the rewind moves and plays on, and what brings the drone back once a revive is paid.
  struct Hooks {
    std::function<engine::Camera*()> mainCamera;
    std::function<CameraFollow*()> cameraFollow;
    std::function<engine::AudioSource*()> rewindAudio;
    std::function<void()> revived;
  };
  void Bind(const MissionFlow& flow, Hooks hooks);

  // Sizes the recording for maxRewindFrames poses (the scene's start).
  void SizeRecording();
  // The drone's and the main camera's pose of this flying frame.
  void RecordRewindData();
  void ClearRecording();
  // Plays the recording backwards at rewindSpeedMultiplier frames a frame, then flies on.
  void StartRewind();
  engine::Routine PerformRewindRoutine();
  // Pays the revive's price in diamonds and brings the drone back; nothing without the diamonds.
  void ReviveWithDiamonds();

  bool IsRewinding() const { return isRewinding_; }
  int32_t RecordedFrames() const { return rewindDronePoses_.size(); }
  int32_t RecordedCameraFrames() const { return rewindCamPoses_.size(); }
  int32_t ReviveCost() const { return currentLevelReviveCost_; }
  // A recording of another length from the next frame on.
  void SetMaxRewindFrames(int32_t frames) { maxRewindFrames = frames; }
  void WriteState(engine::JsonWriter& w) const;

 private:
  int32_t maxRewindFrames = 1500;
  int32_t rewindSpeedMultiplier = 6;
  engine::AssetRef<engine::AudioClip> rewindAudioClip;

  const MissionFlow* flow_ = nullptr;
  Hooks hooks_;
  // Drone and main-camera poses of the last flying frames, oldest first.
  RewindBuffer rewindDronePoses_, rewindCamPoses_;
  bool isRewinding_ = false;
  int32_t currentLevelReviveCost_ = 1;
};

}  // namespace game
