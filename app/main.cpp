#include <cstdio>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/assets/Reflection.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
app::App* webApp = nullptr;  // lives as long as the page: the browser drives its frames
}

// The page and its tests read the game's state through this (the JSON of --dump-state).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pahpad_state() {
  static std::string state;
  state = webApp ? webApp->DumpState() : "{}";
  return state.c_str();
}
#endif

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    // One line, like every other refusal; the options are one --help away.
    std::fprintf(stderr, "pahpad: %s (pahpad --help lists the options)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::printf("%s", app::UsageText().c_str());
    return 0;
  }
  try {
#ifdef __EMSCRIPTEN__
    webApp = new app::App(*parsed.options);
    return webApp->Run();
#else
    app::App application(*parsed.options);
    return application.Run();
#endif
  } catch (const engine::DataError& e) {
    // A broken scene, template or input file: one clear line, no crash.
    std::fprintf(stderr, "pahpad: %s\n", e.what());
    return 2;
  } catch (const app::StartupError& e) {
    std::fprintf(stderr, "pahpad: %s\n", e.what());
    return 2;
  }
}
