#pragma once
// The command line of the pahpad binary.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/DateTime.h"

namespace app {

struct AppOptions {
  bool headless = false;
  // Frames to run; -1 runs until the app quits (the window closes). Headless runs default to 600.
  long frames = -1;
  // Window or offscreen size; 0 until given: 540 x 960 for a window, 1080 x 1920 headless.
  int width = 0;
  int height = 0;
  std::filesystem::path inputFile;   // timed pointer events
  std::filesystem::path dataDir;     // save file and preferences; empty: the default data folder
  std::filesystem::path assetsDir;   // empty: the assets folder next to the binary's source tree
  std::filesystem::path screenshot;  // render the last frame offscreen into this PNG
  std::string scene;                 // start in this scene instead of the first of the list
  bool dumpState = false;
  bool physicsDebug = false;  // draw the colliders' wireframe (F3 toggles it in a window)
  bool offline = false;       // network reachability answers "no network"
  bool autopilot = false;     // a built-in player drives the finger
  long seed = -1;             // the engine's random seed; -1 keeps the default
  long level = -1;            // play this level index in this run; -1 keeps the save's level
  // Headless only: the local date and time at start; the clock then moves with simulated time.
  std::optional<engine::DateTime> now;
  bool help = false;
};

// The options, or an error message (for a bad or unknown argument).
struct ParseResult {
  std::optional<AppOptions> options;
  std::string error;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string UsageText();

}  // namespace app
