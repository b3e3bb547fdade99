/*
 * Runs coroutines as cooperative routines. Start registers an entry and runs it to its first wait;
 * the Resume passes then continue entries whose wait is met. Ending or stopping only marks an
 * entry dead, and Collect later destroys its frame and recycles the entry, so a routine can be
 * stopped while it is on the call stack.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

RoutineEntry* RoutineScheduler::current = nullptr;

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
  for (RoutineEntry* e : entries_) {
    if (e->root) e->root.destroy();
    delete e;
  }
  // Collect has already destroyed the frames of recycled entries; only their memory is left.
  for (RoutineEntry* e : free_) delete e;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle root = routine.release();
  if (!root) return {};
  RoutineEntry* e;
  if (!free_.empty()) {
    e = free_.back();
    free_.pop_back();
    *e = RoutineEntry{};
  } else {
    e = new RoutineEntry();
  }
  // A recycled entry gets a fresh id, so an old handle finds nothing in byId_.
  e->id = nextId_++;
  e->owner = owner;
  e->root = root;
  e->leaf = root;
  e->scheduler = this;
  root.promise().entry = e;
  // Registered before the first run, so that Stop and StopAll called from inside the routine find
  // it.
  entries_.push_back(e);
  byId_[e->id] = e;
  uint64_t id = e->id;
  Resume(*e);  // runs up to its first wait, like a plain call
  return RoutineHandle(this, id);
}

void RoutineScheduler::Resume(RoutineEntry& e) {
  // Saved because a routine may start another, which nests a second Resume inside this one.
  RoutineEntry* previous = current;
  current = &e;
  ++depth_;
  e.leaf.resume();
  --depth_;
  current = previous;
  // The leaf is resumed but the root is tested: a finished sub-routine does not end the routine.
  if (e.root.done()) Finish(e);
}

void RoutineScheduler::Finish(RoutineEntry& e) {
  if (e.dead) return;
  e.dead = true;
  byId_.erase(e.id);
  needsCollect_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto it = byId_.find(handle.id());
  if (it != byId_.end()) Finish(*it->second);
}

void RoutineScheduler::StopAll(const Component* owner) {
  if (byId_.empty()) return;
  for (RoutineEntry* e : entries_)
    if (e->owner == owner && !e->dead) Finish(*e);
}

bool RoutineScheduler::IsRunning(uint64_t id) const { return byId_.count(id) != 0; }

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred ready) {
  // Routines started during this pass are appended and have waited this frame already; indexing
  // (not iterators) keeps the loop valid as the list grows.
  for (size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry* e = entries_[i];
    if (!e->dead && ready(*e)) Resume(*e);
  }
}

void RoutineScheduler::ResumeFrame() {
  const uint64_t frame = time_.frameCount;
  const double now = time_.time;
  const double real = time_.realtimeSinceStartup;
  ResumeWhere([&](RoutineEntry& e) {
    // At frame 7, an entry with waitFrame 7 is passed over; it can resume from frame 8 on.
    if (e.waitFrame >= frame) return false;
    switch (e.wait) {
      case WaitKind::NextFrame:
        return true;
      case WaitKind::Seconds:
        return now >= e.wakeTime;
      case WaitKind::SecondsRealtime:
        return real >= e.wakeTime;
      case WaitKind::Until:
        return !e.predicate || e.predicate();
      default:
        return false;
    }
  });
}

void RoutineScheduler::ResumePhysicsStep() {
  ResumeWhere([](RoutineEntry& e) { return e.wait == WaitKind::NextPhysicsStep; });
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeWhere([](RoutineEntry& e) { return e.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::Collect() {
  // needsCollect_ stays set when a routine is running, so a later call does the work.
  if (!needsCollect_ || depth_ > 0) return;
  needsCollect_ = false;
  size_t out = 0;
  for (RoutineEntry* e : entries_) {
    if (e->dead) {
      // Destroying the root frame also destroys the sub-routines it awaits (they live in it).
      if (e->root) e->root.destroy();
      e->root = {};
      e->predicate = nullptr;
      free_.push_back(e);
    } else {
      // Compacts in place and keeps start order: [A, dead B, C] becomes [A, C].
      entries_[out++] = e;
    }
  }
  entries_.resize(out);
}

}  // namespace engine
