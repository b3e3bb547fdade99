#pragma once
// The application: builds the engine and its subsystems, loads the first scene and runs frames,
// in a window or headless.
#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

namespace engine {
class Window;
}

namespace app {

class Autopilot;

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
  // Opens the window (hidden and offscreen for screenshots) and puts the GL renderer in.
  bool OpenWindow(bool offscreen);
  int RunWindowed();
  int RunScreenshot();

  AppOptions options_;
  // Declared before the engine: the renderer inside the engine needs the window's GL context
  // until it is gone.
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<Autopilot> autopilot_;  // --autopilot
};

// The assets folder used when none is given: PAHPAD_ASSETS_DIR, else the source tree's assets.
std::filesystem::path DefaultAssetsDir();

}  // namespace app
