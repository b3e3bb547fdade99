/*
 * Links coroutines to the scheduler entry that drives them. Awaiting a sub-routine makes it the
 * entry's leaf, the handle to resume, and its end hands that place back to the caller. A wait only
 * records its condition in the current entry.
 */
#include "engine/core/Routine.h"

#include <cstdio>
#include <exception>

#include "engine/core/RoutineScheduler.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    // A sub-routine ended: its caller becomes the one to resume, and continues right now.
    if (p.entry) p.entry->leaf = p.continuation;
    // Returning the handle transfers control without deepening the call stack.
    return p.continuation;
  }
  // A top-level routine has no caller, so control returns to whoever resumed it.
  return std::noop_coroutine();
}

// Exceptions never reach an awaiting caller; they end the process.
void Routine::promise_type::unhandled_exception() {
  std::fputs("fatal: exception escaped a routine\n", stderr);
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> caller) {
  auto& p = handle_.promise();
  p.continuation = caller;
  p.entry = RoutineScheduler::current;
  if (p.entry) p.entry->leaf = handle_;
  return handle_;
}

bool RoutineHandle::IsRunning() const { return scheduler_ && scheduler_->IsRunning(id_); }

void WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  RoutineEntry* e = RoutineScheduler::current;
  if (!e) return;
  const Time& t = e->scheduler->time();
  e->wait = kind;
  e->waitFrame = t.frameCount;
  if (kind == WaitKind::Seconds)
    e->wakeTime = t.time + amount;
  else if (kind == WaitKind::SecondsRealtime)
    e->wakeTime = t.realtimeSinceStartup + amount;
  e->predicate = kind == WaitKind::Until ? predicate : nullptr;
}

WaitAwaiter WaitFor(RoutineHandle handle) {
  // The handle is captured by value, so the predicate outlives this call.
  return Until([handle] { return !handle.IsRunning(); });
}

}  // namespace engine
