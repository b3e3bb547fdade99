#pragma once
// Managers that exist once per engine. The first copy publishes itself in its engine's
// instance registry; a later copy destroys its own object at creation (when its Awake claims the
// instance). Instance() reads the current engine (Engine::Current()), so a test's fresh engine
// starts with no manager of an earlier one, and an instance is gone when its engine is.
//
//   class SaveManager : public Component, public SingleInstance<SaveManager> {
//     void Awake() override { if (!ClaimInstance(/*keepAcrossScenes=*/true)) return; ... }
//   };
//
// A class with bases of its own claims through the registry directly (see InstanceRegistry.h).
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class SingleInstance {
 public:
  // The live instance of the current engine, or nullptr. Callers test it and skip their call
  // when it is missing.
  static T* Instance() { return CurrentInstance<T>(); }

 protected:
  // True when this copy is now the instance; false when another one exists, in which case this
  // copy's object is destroyed.
  bool ClaimInstance(bool keepAcrossScenes) {
    T* self = static_cast<T*>(this);
    Engine& engine = self->engine();
    if (!engine.instances().template Claim<T>(*self)) {
      engine.Destroy(&self->gameObject());
      return false;
    }
    if (keepAcrossScenes) engine.DontDestroyOnLoad(&self->gameObject());
    return true;
  }
  bool IsInstance() const {
    const T* self = static_cast<const T*>(this);
    return self->engine().instances().template Get<T>() == self;
  }
};

}  // namespace engine
