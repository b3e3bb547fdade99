/*
 * Turns changes of an object's active flag into work for its components, and builds components
 * from their type descriptions. SetActive combines the object's own flag with its parent's state,
 * and RefreshActiveInHierarchy carries the result down the tree, handing each affected component
 * to the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_.parent();
  RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk: a child switched off by its own flag keeps its subtree
  // untouched when the parent is switched on.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Components see the change before the children do, as the parent's own state comes first.
  for (size_t i = 0; i < components_.size(); ++i) engine_->RefreshComponent(*components_[i]);
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().RefreshActiveInHierarchy(now);
}

Component* GameObject::AddComponent(const ComponentType& type) {
  if (!type.create) {
    Log::Error("component type ", type.name, " cannot be created from data");
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  // Owner, type and phases must be in place before ComponentAdded receives the component.
  c->gameObject_ = this;
  c->type_ = &type;
  c->phases_ = type.phases;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine_->ComponentAdded(*raw);
  return raw;
}

}  // namespace engine
