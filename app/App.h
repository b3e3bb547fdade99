#pragma once
// The application: builds the engine and its subsystems, loads the first scene and runs frames,
// in a window or headless.
#include <memory>
#include <stdexcept>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"

namespace engine {
class Window;
class SdlEventPump;
class InputScript;
}  // namespace engine

namespace app {

class Autopilot;

// The app cannot start as asked (the data folder is taken, the screenshot cannot be written
// there): one line for the player, exit status 2.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class App {
 public:
  explicit App(AppOptions options);
  ~App();

  // Runs until the frame count is reached or the app quits; returns the process exit code.
  // Broken data files throw engine::DataError; a start that cannot be made throws StartupError.
  // SIGINT and SIGTERM end the run as the last frame would (saving, state dump).
  int Run();
  engine::Engine& engine() { return *engine_; }

 private:
  void Start();
  // --level: put on the save as soon as there is one (after the loading screen on a default run).
  void ApplyLevelOption();
  // The labels' font, loaded before the first frame: missing or broken, it ends the start.
  void CheckFont();
  int RunHeadless();
  // Opens the window (hidden and offscreen for screenshots) and puts the GL renderer in.
  bool OpenWindow(bool offscreen);
  int RunWindowed();
  int RunScreenshot();
  // One frame of a window run (events, scripted input, the autopilot, the engine's step); false
  // once the app should stop.
  bool WindowedFrame(engine::SdlEventPump& pump, engine::InputScript& script, float dt);
  // The script's events due by the end of a frame of dt seconds: pointers into the input model,
  // typed text into the focused field.
  void FeedScript(engine::InputScript& script, double dt);
#ifdef __EMSCRIPTEN__
  // The browser drives the frames: this returns to it at once and never comes back.
  int RunWeb();
  static void WebFrame(void* app);
  std::unique_ptr<engine::SdlEventPump> webPump_;
  std::unique_ptr<engine::InputScript> webScript_;
  double webLastSeconds_ = -1;

 public:
  // The game's state as JSON (what --dump-state prints), for the page and its tests.
  std::string DumpState();

 private:
#endif

  AppOptions options_;
  std::unique_ptr<engine::DataFolder::Lock> dataLock_;
  // Declared before the engine: the renderer inside the engine needs the window's GL context
  // until it is gone.
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<Autopilot> autopilot_;  // --autopilot
  bool levelApplied_ = false;             // --level, once the save is there
};

// The assets folder used when none is given: PAHPAD_ASSETS_DIR, else the source tree's assets.
std::filesystem::path DefaultAssetsDir();

}  // namespace app
