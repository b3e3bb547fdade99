/*
 * Keeps one process-wide list of component types, held by pointer and not owned, and looks them up
 * by name in a linear scan.
 */
#include "engine/core/ComponentType.h"

#include <algorithm>

namespace engine {

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(ComponentType& type) {
  // Compares addresses, not names; of two types sharing a name, Find returns the earlier.
  for (auto* t : types_)
    if (t == &type) return;
  types_.push_back(&type);
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  for (auto* t : types_)
    if (t->name == name) return t;
  return nullptr;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> names;
  for (auto* t : types_) names.push_back(t->name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
