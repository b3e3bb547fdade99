#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// A container of scene objects: the loaded scene, the objects kept across scene loads, the
// template prototypes (which never run), or a scene being built behind the running one (which
// runs once it has replaced the loaded scene).
class Scene {
 public:
  enum class Kind { Loaded, Persistent, Prototypes, Staged };
  Scene(Engine& engine, std::string name, Kind kind);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  bool runs() const { return kind_ == Kind::Loaded || kind_ == Kind::Persistent; }
  Engine& engine() const { return *engine_; }

  // Root objects in order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every object of the scene, counted by walking the tree.
  size_t objectCount() const;
  // A root by name, or a descendant by "Root/Child/Grandchild"; inactive objects included.
  GameObject* FindPath(std::string_view path) const;
  // Depth-first walk over every object, roots in order; stop by returning false.

 private:
  friend class Engine;
  friend class Transform;
  void AddRoot(GameObject& go, size_t index = SIZE_MAX);
  void RemoveRoot(GameObject& go);

  Engine* engine_;
  std::string name_;
  Kind kind_;
  std::vector<GameObject*> roots_;  // the objects themselves are owned by the engine
};

}  // namespace engine
