/*
 * Keeps a scene's ordered root list and answers counts and path lookups by walking the transform
 * trees below it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, Kind kind)
    : engine_(&engine), name_(std::move(name)), kind_(kind) {}

Scene::~Scene() = default;

static size_t CountTree(const Transform& t) {
  size_t n = 1;
  for (const Transform* c : t.children()) n += CountTree(*c);
  return n;
}

size_t Scene::objectCount() const {
  size_t n = 0;
  for (const GameObject* r : roots_) n += CountTree(r->transform());
  return n;
}

// Roots may share a name: if the rest of the path fails under one, the next is tried. For "A/B",
// the root must be "A" and Transform::Find gets "B".
GameObject* Scene::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void Scene::AddRoot(GameObject& go, size_t index) {
  // An index past the end, such as the default SIZE_MAX, appends.
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())), &go);
}

void Scene::RemoveRoot(GameObject& go) { std::erase(roots_, &go); }

}  // namespace engine
