#pragma once
// Managers that exist once. The first copy publishes itself; a later copy destroys its own
// object at creation (when its Awake claims the instance).
//
//   class SaveManager : public Component, public SingleInstance<SaveManager> {
//     void Awake() override { if (!ClaimInstance(/*keepAcrossScenes=*/true)) return; ... }
//   };
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class SingleInstance {
 public:
  // The live instance, or nullptr. Callers test it and skip their call when it is missing.
  static T* Instance() { return instance_.get(); }

 protected:
  // True when this copy is now the instance; false when another one exists, in which case this
  // copy's object is destroyed.
  bool ClaimInstance(bool keepAcrossScenes) {
    T* self = static_cast<T*>(this);
    T* existing = instance_.get();
    if (existing && existing != self && !existing->IsDestroyRequested()) {
      self->engine().Destroy(&self->gameObject());
      return false;
    }
    instance_ = self;
    if (keepAcrossScenes) self->engine().DontDestroyOnLoad(&self->gameObject());
    return true;
  }
  bool IsInstance() const { return instance_.get() == static_cast<const T*>(this); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
