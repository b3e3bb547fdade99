#include <cstdio>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/assets/Reflection.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "pahpad: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::printf("%s", app::UsageText().c_str());
    return 0;
  }
  try {
    app::App application(*parsed.options);
    return application.Run();
  } catch (const engine::DataError& e) {
    // A broken scene, template or input file: one clear line, no crash.
    std::fprintf(stderr, "pahpad: %s\n", e.what());
    return 2;
  } catch (const app::StartupError& e) {
    std::fprintf(stderr, "pahpad: %s\n", e.what());
    return 2;
  }
}
