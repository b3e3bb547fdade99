#pragma once
// What lasts for one run of the app and no longer: flags such as "the opening has played", kept
// across scene loads but never saved. Each layer declares the plain struct it keeps here
// (struct MenuRunState { bool hasSeenIntro = false; };) and reads it by type; the first read makes
// it with its defaults. The engine owns one RunState, so every engine starts a new run; Restart()
// starts one afresh within the same engine.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class RunState {
 public:
  template <class T>
  T& Get() {
    auto& holder = values_[std::type_index(typeid(T))];
    if (!holder) holder = std::make_unique<Holder<T>>();
    return static_cast<Holder<T>&>(*holder).value;
  }
  // Every value back to its defaults: the app starts again.
  void Restart() { values_.clear(); }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder final : HolderBase {
    T value{};
  };
  std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> values_;
};

}  // namespace engine
