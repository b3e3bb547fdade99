#include "app/InstallSystems.h"

namespace app {

void InstallSystems(engine::Engine& engine, const AppOptions& options) {
  // Each subsystem adds its registration and its system here, in frame order.
  (void)engine;
  (void)options;
}

}  // namespace app
