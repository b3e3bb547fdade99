#pragma once
// An offscreen GL window for tests that render (SDL's offscreen driver on Mesa; no display needed).
// Link tests/support/OffscreenGl.cpp into the test binary: it also excuses the GL driver's own
// allocations from the leak checker of the sanitizer build.
#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace test {

// Initialises SDL video (offscreen unless SDL_VIDEODRIVER says otherwise) and opens a hidden window
// with a GL ES 3 context; null with error set when that fails.
std::unique_ptr<engine::Window> OpenOffscreenWindow(const char* title, int width, int height, std::string& error);

}  // namespace test
