#pragma once
// What every program that renders the game offscreen starts with: SDL on its offscreen video
// driver (unless SDL_VIDEODRIVER names another), a hidden window to draw into, and the runtime's
// systems with the game's components on an engine drawing a screen of that size.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "game/GameModule.h"

namespace shots {

// Null, with the reason printed after the tool's name, when SDL or the window cannot start.
inline std::unique_ptr<engine::Window> OpenOffscreenWindow(const char* tool, int width, int height) {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: SDL could not start: %s\n", tool, SDL_GetError());
    return nullptr;
  }
  std::string error;
  auto window = engine::Window::Create(tool, width, height, true, error);
  if (!window) std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
  return window;
}

// Headless systems: no sound device, and the frames are drawn only when a program asks.
inline void InstallGame(engine::Engine& e, int width, int height) {
  e.input().SetScreenSize(width, height);
  app::AppOptions appOptions;
  appOptions.headless = true;
  app::InstallSystems(e, appOptions);
  game::RegisterGameComponents();
}

}  // namespace shots
