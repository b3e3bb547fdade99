#pragma once
// Time-spread routines: C++20 coroutines owned by a component and resumed by the engine.
//
//   Routine BlinkText() {
//     for (int i = 0; i < 3; ++i) {
//       label->SetActive(false);
//       co_await Seconds(0.25f);
//       label->SetActive(true);
//       co_await SecondsRealtime(0.25f);
//     }
//   }
//   handle = StartRoutine(BlinkText());
//
// A routine runs synchronously up to its first wait when started. It may await another Routine,
// which then runs to its end before the caller continues. All routines of a component end when it
// is disabled or destroyed; a stopped routine never resumes. Routines should be member functions
// (they see their component through `this`) and never capture references to locals of a caller.
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineEntry;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    RoutineEntry* entry = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  // Awaiting a routine runs it as a sub-routine of the caller.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller);
  void await_resume() const noexcept {}

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// A weak handle to a started routine: it can be asked whether the routine still runs, and stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  uint64_t id() const { return id_; }

 private:
  friend class RoutineScheduler;
  RoutineHandle(RoutineScheduler* s, uint64_t id) : scheduler_(s), id_(id) {}
  RoutineScheduler* scheduler_ = nullptr;
  uint64_t id_ = 0;
};

// ---- waits ----------------------------------------------------------------------------------
enum class WaitKind : uint8_t { NextFrame, Seconds, SecondsRealtime, NextPhysicsStep, EndOfFrame, Until };

struct WaitAwaiter {
  WaitKind kind = WaitKind::NextFrame;
  double amount = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaiter MakeWait(WaitKind kind, double amount = 0, std::function<bool()> predicate = {}) {
  WaitAwaiter w;
  w.kind = kind;
  w.amount = amount;
  w.predicate = std::move(predicate);
  return w;
}

// Resumes on the next frame, after the per-frame updates.
inline WaitAwaiter NextFrame() { return MakeWait(WaitKind::NextFrame); }
// Resumes once this many seconds of scaled game time have passed (frozen while the time scale is 0).
inline WaitAwaiter Seconds(double s) { return MakeWait(WaitKind::Seconds, s); }
// Resumes once this many seconds of real time have passed, whatever the time scale.
inline WaitAwaiter SecondsRealtime(double s) { return MakeWait(WaitKind::SecondsRealtime, s); }
// Resumes after the next physics step.
inline WaitAwaiter NextPhysicsStep() { return MakeWait(WaitKind::NextPhysicsStep); }
// Resumes at the end of this frame, after rendering.
inline WaitAwaiter EndOfFrame() { return MakeWait(WaitKind::EndOfFrame); }
// Resumes on the first frame (checked after the per-frame updates) where the predicate is true.
inline WaitAwaiter Until(std::function<bool()> predicate) {
  return MakeWait(WaitKind::Until, 0, std::move(predicate));
}
// Resumes once the given routine has ended.
WaitAwaiter WaitFor(RoutineHandle handle);

}  // namespace engine
