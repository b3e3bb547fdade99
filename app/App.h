#pragma once
// The application: builds the engine and its subsystems, loads the first scene and runs frames,
// in a window or headless.
#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

namespace app {

class App {
 public:
  explicit App(AppOptions options);
  ~App();

  // Runs until the frame count is reached or the app quits; returns the process exit code.
  // Broken data files throw engine::DataError.
  int Run();
  engine::Engine& engine() { return *engine_; }

 private:
  void Start();
  int RunHeadless();

  AppOptions options_;
  std::unique_ptr<engine::Engine> engine_;
};

// The assets folder used when none is given: PAHPAD_ASSETS_DIR, else the source tree's assets.
std::filesystem::path DefaultAssetsDir();

}  // namespace app
