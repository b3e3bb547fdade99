#pragma once
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

struct RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost sub-routine, the one to resume
  WaitKind wait = WaitKind::NextFrame;
  double wakeTime = 0;
  uint64_t waitFrame = 0;
  std::function<bool()> predicate;
  RoutineScheduler* scheduler = nullptr;
  bool dead = false;
};

// Owns every running routine of an engine and resumes them at the frame's fixed points, in the
// order they were started. Time is read once per pass and shared by every waiting routine.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  bool IsRunning(uint64_t id) const;

  // After the frame's updates: NextFrame, Seconds, SecondsRealtime and Until waits.
  void ResumeFrame();
  void ResumePhysicsStep();
  void ResumeEndOfFrame();
  // Frees the frames of ended and stopped routines. Never called while a routine runs.
  void Collect();

  size_t runningCount() const { return byId_.size(); }
  const Time& time() const { return time_; }

  // The routine being resumed right now (waits record themselves here).
  static RoutineEntry* current;

 private:
  void Resume(RoutineEntry& e);
  void Finish(RoutineEntry& e);
  template <class Pred>
  void ResumeWhere(Pred ready);

  const Time& time_;
  std::vector<RoutineEntry*> entries_;
  std::vector<RoutineEntry*> free_;
  std::unordered_map<uint64_t, RoutineEntry*> byId_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
  bool needsCollect_ = false;
};

}  // namespace engine
