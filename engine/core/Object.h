#pragma once
// Every scene object and component is an Object: it owns a slot in a process-wide table so that
// weak references (Ref<T>) can tell, in O(1), whether what they point to still exists.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the whole run; never reused.
  uint64_t InstanceId() const { return instanceId_; }
  // True once Destroy() has been asked for; the object still exists until the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

 private:
  template <class T>
  friend class Ref;
  friend class Scene;
  friend class Engine;
  friend class ObjectSlots;
  uint32_t slot_;
  uint32_t generation_;
  uint64_t instanceId_;

 protected:
  bool destroyRequested_ = false;
};

// The slot table behind Ref<T>. Main thread only.
class ObjectSlots {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static Object* Lookup(uint32_t slot, uint32_t generation) {
    auto& s = Table();
    if (slot >= s.size()) return nullptr;
    const Slot& e = s[slot];
    return e.generation == generation ? e.object : nullptr;
  }
  static size_t LiveCount();

 private:
  friend class Object;
  static std::vector<Slot>& Table();
  static std::vector<uint32_t>& FreeList();
};

// A weak reference to an object or component: null once the target is destroyed. Cheap to copy.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit on purpose, like a pointer
    if (p) {
      const Object* o = p;
      slot_ = o->slot_;
      generation_ = o->generation_;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const {
    if (!generation_) return nullptr;
    return static_cast<T*>(ObjectSlots::Lookup(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  void reset() { slot_ = generation_ = 0; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
