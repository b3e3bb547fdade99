#pragma once
// Base of everything that sits on a GameObject. A component opts in to a per-frame hook simply by
// overriding it; the engine only dispatches the hooks a type overrides.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Input;
class Random;
struct Time;
struct ComponentType;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  const Time& time() const;
  Input& input() const;
  Random& random() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Starts a routine owned by this component; it runs at once up to its first wait. A component
  // that is not active and enabled cannot start routines (logged, returns an empty handle).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // ---- lifecycle, in the order they come --------------------------------------------------
  // After every field is set from data; once, when the object is first active.
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Before the first frame update, once all objects created with it have awoken.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics: a new touching pair with a solid volume, and a new overlap with a trigger.
  virtual void OnCollisionEnter(const Contact&) {}
  virtual void OnTriggerEnter(const Contact&) {}
  // The app goes to the background (true) or comes back (false), and is about to quit.
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scene;
  friend struct ComponentType;

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint64_t sequence_ = 0;  // creation order: the dispatch order within a phase
  uint8_t phases_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;    // OnEnable has run and OnDisable has not
  bool listed_ = false;  // in the engine's dispatch lists
};

// The hooks a component type overrides, worked out from its member function types.
template <class T>
constexpr uint8_t PhasesOf() {
  uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    m |= Component::kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Component::kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= Component::kLateUpdate;
  return m;
}

}  // namespace engine
