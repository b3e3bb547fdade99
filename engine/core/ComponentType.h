#pragma once
// Run-time description of a component type: its name in scene data, its factory, the per-frame
// hooks it overrides and its reflected fields. Fields are declared once, in the component's
// static Reflect(TypeBuilder<T>&), and read by scene loading, cloning and writing alike.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/assets/DataNode.h"
#include "engine/core/Component.h"

namespace engine {

class Component;
class ReadContext;
class CloneContext;
template <class T>
class TypeBuilder;

struct FieldInfo {
  std::string key;
  std::string expected;  // what the file must hold, for messages ("a number", "a list of 3 numbers")
  std::function<void(Component&, const DataNode&, ReadContext&)> read;
  std::function<void(const Component&, DataNode&)> write;
  std::function<void(Component&, const Component&, CloneContext&)> copy;
  std::function<bool(const Component&, const Component&)> equal;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  uint8_t phases = 0;
  std::vector<FieldInfo> fields;
  bool registered = false;

  const FieldInfo* FindField(std::string_view key) const {
    for (auto& f : fields)
      if (f.key == key) return &f;
    return nullptr;
  }

  // The one description of T. Types never registered still work (AddComponent in code) with a
  // generated name and no fields.
  template <class T>
  static ComponentType& Of();
};

template <class T>
ComponentType& ComponentType::Of() {
  static ComponentType type = [] {
    ComponentType t;
    t.name = typeid(T).name();
    if constexpr (std::is_default_constructible_v<T>)
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    t.phases = PhasesOf<T>();
    return t;
  }();
  return type;
}

// Name -> type, for scene data.
class TypeRegistry {
 public:
  static TypeRegistry& Global();
  void Add(ComponentType& type);
  const ComponentType* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::vector<ComponentType*> types_;
};

}  // namespace engine
