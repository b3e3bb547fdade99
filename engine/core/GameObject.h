/*
 * Gives a tree node its component lookups. They scan components_ in stored order and test each
 * entry with dynamic_cast, and the wider searches follow transform_ down to children or up to
 * parents. Searches in children also consult the stored activeInHierarchy_ flag, while the
 * templates at the end forward a component's own lookups to its object.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

// A node of the scene tree: name, tag, active flag, transform and components.
class GameObject final : public Object {
 public:
  GameObject(Engine& engine, Scene& scene, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its ancestors active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // ---- components ---------------------------------------------------------------------------
  template <class T>
  T* AddComponent() {
    // The cast is unchecked: it relies on the overload below creating a T for the type that
    // Of<T>() describes.
    return static_cast<T*>(AddComponent(ComponentType::Of<T>()));
  }
  Component* AddComponent(const ComponentType& type);
  // Unlike the lookups below, this list still includes components whose destruction has been
  // requested.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    // T may be a base class or interface, since dynamic_cast matches either; with several matches
    // the earliest in components_ wins.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  // Appends without clearing out, so a caller reusing a vector must empty it first or keep the old
  // results.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
  }
  // Itself first, then descendants depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object cuts off its whole subtree. With A active, its child B inactive and C
    // under B, a search from A visits neither B nor C.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // The same, appended to out (which keeps its room: nothing is allocated once it is large enough).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    CollectInChildren(out, includeInactive);
  }
  // Itself first, then each ancestor.
  template <class T>
  T* GetComponentInParent() const {
    // No active check here: a component on an inactive ancestor is found too, unlike in the
    // default search through children.
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren(out, includeInactive);
  }
  void RefreshActiveInHierarchy(bool parentActive);

  Engine* engine_;
  Scene* scene_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  // Stored, not computed on reading, so it must be refreshed down the subtree whenever an active
  // flag or a parent changes; otherwise searches in children would skip or include the wrong
  // objects.
  bool activeInHierarchy_ = true;
  size_t storageIndex_ = 0;  // place in the engine's object store
};

// Defined here because the body needs the complete GameObject; gameObject_ is dereferenced
// unchecked, so it must be set before any lookup.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
