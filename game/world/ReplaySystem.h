#pragma once
// The CCTV replay of the decisive hit. While a mission is flown the drone's pose is kept for the
// last recordTime seconds, one frame per physics step. When the mission controller asks for it,
// the replay shows that motion again through a distant, narrow-angle grey surveillance camera
// circling the impact point, with a tracking square on it, a noise overlay and the news ticker,
// then the impact with a shake of the camera and two seconds of aftermath.
//
// Outside a replay the CCTV camera, the overlay and the ticker are never shown: they are switched
// off at creation, at start, at the end of a replay and, should anything turn them on, after every
// frame's updates.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class JsonWriter;
class MeshRenderer;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// One recorded physics step of the drone.
struct ReplayFrame {
  engine::Vec3 pos{0};
  engine::Quat rot{1, 0, 0, 0};
};

// First in, first out, on storage that is reused: once it has grown to the recording's length,
// pushing and popping allocate nothing.
class ReplayFrameQueue {
 public:
  void Reserve(size_t capacity);
  void Push(const ReplayFrame& frame);
  // The oldest frame; the queue must not be empty.
  ReplayFrame PopFront();
  void Clear() { head_ = count_ = 0; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  size_t capacity() const { return ring_.size(); }

 private:
  std::vector<ReplayFrame> ring_;
  size_t head_ = 0;  // index of the oldest frame
  size_t count_ = 0;
};

class ReplaySystem : public engine::Component, public engine::SingleInstance<ReplaySystem> {
 public:
  // ---- scene data -------------------------------------------------------------------------
  engine::Ref<engine::RectTransform> targetTrackerSquare;
  engine::Ref<engine::GameObject> droneTarget;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Camera> cctvCamera;
  engine::Ref<engine::GameObject> spyCameraNoiseOverlay;
  engine::Ref<engine::GameObject> newsTickerPanel;
  engine::Ref<engine::Text> newsTextComponent;
  // One per level index, logical order; shaped when shown.
  std::vector<std::string> levelNewsReports;
  float recordTime = 1;
  float spyOrbitSpeed = 10;  // degrees per second
  float shakeDuration = 0.8f;
  float shakeMagnitude = 1.5f;
  float shakeSpeed = 25;
  // The headline first stands with its beginning in view for tickerHoldTime seconds, then crawls to
  // the right (a right-to-left ticker) at tickerScrollSpeed UI units per second; 0 holds it.
  float tickerScrollSpeed = 0;
  float tickerHoldTime = 0;

  // ---- runtime ----------------------------------------------------------------------------
  ReplayFrameQueue frames;
  bool isRecording = true;
  bool isShaking = false;
  bool isReplaying = false;

  static constexpr float kCctvFieldOfView = 15;
  // Where the CCTV camera starts, from the impact point, in world axes.
  static inline const engine::Vec3 kCctvOffset{120, 100, -120};
  static constexpr float kAftermathSeconds = 2;
  // Shown when the scene carries no reports.
  static constexpr const char* kBreakingNewsText = "خبر فوری: هدف با موفقیت منهدم شد";

  static void Reflect(engine::TypeBuilder<ReplaySystem>& t);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void StopRecording() { isRecording = false; }
  // Either callback may be empty. The CCTV camera centres on the drone where it ends (where it
  // struck), or on impactPoint when given: a UCAV strikes from afar with its missiles, and the
  // camera must watch the target, not the aircraft.
  void StartReplay(std::function<void()> onCCTVImpact, std::function<void()> onReplayDone,
                   std::optional<engine::Vec3> impactPoint = std::nullopt);
  engine::Routine ReplayRoutine(std::function<void()> onCCTVImpact, std::function<void()> onReplayDone,
                                std::optional<engine::Vec3> impactPoint = std::nullopt);
  engine::Routine ShakeCamera(engine::Transform* camTransform, engine::Vec3 lookTarget);
  // The report of the level before `level` (the save has already moved on to the next level when
  // the replay plays), shaped.
  std::string GetNewsReportForLevel(int level) const;
  void HideNewsNetwork();

  // Frames kept at the current physics step: recordTime / step, halves to even.
  size_t FrameCapacity() const;
  // Where the replay centres its view, once it has started.
  engine::Vec3 impactPoint() const { return impactPoint_; }

 private:
  void OrbitCctv(float degrees);
  void TrackImpactPoint();
  void SetPieceActive(engine::GameObject* obj, bool active);
  void WriteState(engine::JsonWriter& w);

  engine::Vec3 impactPoint_{0};
  std::vector<engine::Ref<engine::MeshRenderer>> droneRenderers_;  // collected once per replay
  engine::Vec2 tickerRestPosition_{0};
  float tickerElapsed_ = 0;
  bool stateWriterAdded_ = false;
};

}  // namespace game
