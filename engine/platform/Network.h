#pragma once
// Network reachability: whether the device has a usable network interface (up, running, not the
// loopback, with an address). The app's --offline flag and tests force the answer.
// Reached through Network::Of(engine).
#include <optional>

#include "engine/core/Engine.h"

namespace engine {

class Network : public EngineSystem {
 public:
  // The engine's network switch, added (answering from the interfaces) on first use.
  static Network& Of(Engine& engine);

  bool IsReachable() const;
  // Forces the answer; nullopt goes back to asking the interfaces.
  void SetOverride(std::optional<bool> reachable) { override_ = reachable; }
  void SetOffline(bool offline) { override_ = offline ? std::optional<bool>(false) : std::nullopt; }
  std::optional<bool> override() const { return override_; }

  // Asks the operating system.
  static bool HasUsableInterface();

 private:
  std::optional<bool> override_;
};

}  // namespace engine
