#pragma once
// The single instances of an engine: at most one live object per type, found in O(1) (a slot per
// type, no hashing). The registry belongs to the engine that runs the objects, so a new engine
// starts with none and an instance never outlives the engine that made it.
//
// A component claims its place in its Awake; SingleInstance<T> does that for its subclasses. A
// class that cannot derive from SingleInstance (it has bases of its own) claims by hand:
//
//   void Awake() override { if (!engine().instances().Claim<DroneController>(*this)) ...; }
//   static DroneController* Instance() { return engine::CurrentInstance<DroneController>(); }
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class InstanceRegistry {
 public:
  // The live instance of T, or nullptr (none claimed yet, or it has been destroyed).
  template <class T>
  T* Get() const {
    const size_t slot = SlotOf<T>();
    return slot < slots_.size() ? static_cast<T*>(slots_[slot].get()) : nullptr;
  }
  // Makes object the instance of T, replacing whatever held the place.
  template <class T>
  void Set(T& object) {
    const size_t slot = SlotOf<T>();
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    slots_[slot] = static_cast<Object*>(&object);
  }
  // Empties T's place if object holds it.
  template <class T>
  void Release(const T& object) {
    if (Get<T>() == &object) slots_[SlotOf<T>()].reset();
  }
  // True when object is now the instance of T: the place was empty, its holder is being
  // destroyed, or object held it already. False when another live instance holds it.
  template <class T>
  bool Claim(T& object) {
    T* existing = Get<T>();
    if (existing && existing != &object && !static_cast<const Object*>(existing)->IsDestroyRequested())
      return false;
    Set(object);
    return true;
  }
  // How many places hold a live instance.
  size_t liveCount() const {
    size_t n = 0;
    for (const Ref<Object>& r : slots_) n += r ? 1 : 0;
    return n;
  }

 private:
  // The type's place number: process-wide, like the type itself; only the places' contents
  // belong to an engine.
  static size_t NextSlot() {
    static size_t next = 0;
    return next++;
  }
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }

  std::vector<Ref<Object>> slots_;
};

}  // namespace engine
