#pragma once
#include "app/CommandLine.h"
#include "engine/core/Engine.h"

namespace app {

// Registers every engine component type with scene data and adds the engine's subsystems
// (physics, renderer, audio, UI, services) to engine, windowed or headless as options say.
void InstallSystems(engine::Engine& engine, const AppOptions& options);

}  // namespace app
