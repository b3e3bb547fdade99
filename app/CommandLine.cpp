/*
 * Turns the argument vector into an AppOptions or a one-line error message, in a single pass from
 * left to right. Options that carry a value pull the next argument through a shared lambda, which
 * also moves the loop index on. The first bad argument ends the parse, and the result then holds
 * no options. Rules that depend on more than one option wait until the loop is done, so their
 * order on the command line does not matter.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "game/save/SaveManager.h"

namespace app {

namespace {

// Accepts only text that is a number to its last character: "12x" stops the conversion at the x,
// so end falls short and the result is false. Empty text and values too big for a long fail
// through ec. A minus sign is accepted, so callers check the range themselves.
bool ParseLong(std::string_view text, long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first lower-case x, so "540x960x2" fails because "960x2" is not a whole number. w
// and h are written only on success.
bool ParseSize(std::string_view text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  long lw = 0, lh = 0;
  if (!ParseLong(text.substr(0, x), lw) || !ParseLong(text.substr(x + 1), lh)) return false;
  // Besides bounding the size, this keeps the casts to int lossless and rules out 0, which
  // AppOptions uses for a size not given.
  if (lw < 16 || lh < 16 || lw > 16384 || lh > 16384) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

}  // namespace

// The default frame count and sizes quoted here are set at the end of ParseCommandLine; change
// both together.
std::string UsageText() {
  return "usage: pahpad [options]\n"
         "  --headless          run without a window or sound device, at a fixed 1/60 s per frame\n"
         "  --frames N          stop after N frames (headless default: 600)\n"
         "  --size WxH          window size in pixels (default 540x960; headless 1080x1920)\n"
         "  --input FILE        timed pointer events: lines of 'SECONDS down|move|up X Y [FINGER]'\n"
         "  --data-dir DIR      folder of the save file and preferences\n"
         "  --assets DIR        the assets folder\n"
         "  --scene NAME        start in this scene\n"
         "  --screenshot FILE   render the last frame offscreen into a PNG\n"
         "  --dump-state        print the game's state as JSON at the end\n"
         "  --offline           behave as if the device had no network\n"
         "  --physics-debug     draw the colliders' wireframe (F3 toggles it in a window)\n"
         "  --autopilot         a built-in player plays the game through the touch input\n"
         "  --seed N            seed of the game's random numbers (missiles, effects, the autopilot)\n"
         "  --level N           start on level index N (0 is the first level)\n"
         "  --now \"YYYY-MM-DD HH:MM:SS\"  headless: the local date and time at start (default: the\n"
         "                      device's); the clock then moves on with the simulated frames\n"
         "  --help              this text\n";
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  AppOptions o;
  bool framesGiven = false;
  std::vector<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A second copy of an option would silently override the first: which one was meant is unknown.
    const std::string_view name = arg == "-h" ? "--help" : arg;
    // Values never reach this check, since the lambda below has already stepped past them. "-h"
    // counts as "--help", so giving both is a duplicate.
    if (name.starts_with("--")) {
      if (std::find(given.begin(), given.end(), name) != given.end())
        return {std::nullopt, std::string(name) + " is given more than once"};
      given.push_back(name);
    }
    // An empty value ("") is refused like a missing one: it would silently mean the default.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      // Takes the next argument whatever it looks like, so "--seed -5" reaches the range check.
      out = argv[++i];
      return !out.empty();
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--dump-state") {
      o.dumpState = true;
    } else if (arg == "--physics-debug") {
      o.physicsDebug = true;
    } else if (arg == "--offline") {
      o.offline = true;
    } else if (arg == "--autopilot") {
      o.autopilot = true;
    } else if (arg == "--seed") {
      if (!value(v) || !ParseLong(v, o.seed) || o.seed < 0) return {std::nullopt, "--seed needs a number"};
    } else if (arg == "--level") {
      // The same bound as a save's level: a run on the level is saved like any other.
      if (!value(v) || !ParseLong(v, o.level) || o.level < 0 || o.level > game::SaveManager::MAX_LEVEL_INDEX)
        return {std::nullopt, "--level needs a level index from 0 to " +
                                  std::to_string(game::SaveManager::MAX_LEVEL_INDEX)};
    } else if (arg == "--now") {
      // The assignment is also the test: an empty optional from Parse counts as false.
      if (!value(v) || !(o.now = engine::DateTime::Parse(v)))
        return {std::nullopt, "--now needs a local date and time, such as \"2026-03-20 23:59:00\""};
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a bad argument after --help still gives an error.
      o.help = true;
    } else if (arg == "--frames") {
      if (!value(v) || !ParseLong(v, o.frames) || o.frames < 0)
        return {std::nullopt, "--frames needs a count of frames"};
      framesGiven = true;
    } else if (arg == "--size") {
      if (!value(v) || !ParseSize(v, o.width, o.height))
        return {std::nullopt, "--size needs WIDTHxHEIGHT, such as 540x960"};
    } else if (arg == "--input") {
      if (!value(v)) return {std::nullopt, "--input needs a file"};
      o.inputFile = v;
    } else if (arg == "--data-dir") {
      if (!value(v)) return {std::nullopt, "--data-dir needs a folder"};
      o.dataDir = v;
    } else if (arg == "--assets") {
      if (!value(v)) return {std::nullopt, "--assets needs a folder"};
      o.assetsDir = v;
    } else if (arg == "--scene") {
      if (!value(v)) return {std::nullopt, "--scene needs a scene name"};
      o.scene = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return {std::nullopt, "--screenshot needs a file"};
      o.screenshot = v;
    } else {
      return {std::nullopt, "unknown argument '" + std::string(arg) + "'"};
    }
  }
  if (o.now && !o.headless)
    return {std::nullopt, "--now needs --headless (a window reads the device's clock)"};
  // The flag keeps an explicit "--frames 0" at 0.
  if (o.headless && !framesGiven) o.frames = 600;
  if (o.width == 0) {
    o.width = o.headless ? 1080 : 540;
    o.height = o.headless ? 1920 : 960;
  }
  return {o, ""};
}

}  // namespace app
