#pragma once
// Offscreen GL rendering for tests (SDL's offscreen driver on Mesa; no display needed).
// Link tests/support/OffscreenGl.cpp into the test binary: it also excuses the GL driver's own
// allocations from the leak checker of the sanitizer build.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace test {

// Initialises SDL video (offscreen unless SDL_VIDEODRIVER says otherwise) and opens a hidden window
// with a GL ES 3 context; null with error set when that fails.
std::unique_ptr<engine::Window> OpenOffscreenWindow(const char* title, int width, int height,
                                                    std::string& error);

// A fresh engine drawing through the GL renderer into a hidden window of the given size, and the
// last frame's pixels.
class OffscreenRenderTest : public ::testing::Test {
 protected:
  OffscreenRenderTest(int width, int height) : width_(width), height_(height) {}
  void SetUp() override;
  void TearDown() override;

  // Steps a frame and reads it back; with a name, keeps it as a PNG in $PAHPAD_SCREENSHOT_DIR.
  void Frame(const char* keepAs = nullptr);
  // The pixel at a screen point (origin bottom left) of the last frame.
  engine::Color At(int x, int y) const;

  const int width_, height_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Engine> engine_;
  engine::RenderSystem* renderer_ = nullptr;
  std::vector<uint8_t> pixels_;
};

}  // namespace test
