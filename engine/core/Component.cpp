/*
 * Passes a component's requests on to its GameObject and the engine behind it, so gameObject_ must
 * be set before these calls are made.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const Time& Component::time() const { return gameObject_->engine().time(); }
Input& Component::input() const { return gameObject_->engine().input(); }
Random& Component::random() const { return gameObject_->engine().random(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  // The flag is only half of the answer: the engine weighs it against the object's own activity
  // and then runs OnEnable, OnDisable or neither.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!live_) {
    Log::Warn("routine not started: component ", type_ ? type_->name : "?", " on '", name(),
              "' is not active and enabled");
    return {};
  }
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  engine().routines().Stop(handle);
  // Emptied so that the caller's handle no longer refers to the stopped routine.
  handle = {};
}

void Component::StopAllRoutines() { engine().routines().StopAll(this); }

}  // namespace engine
