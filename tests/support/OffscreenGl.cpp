/*
 * Lets tests check real GL pixels without a display. SetUp opens the hidden window, then builds an
 * engine on the shipped assets with a render system drawing into it. Frame steps that engine and
 * copies the picture into pixels_, which At reads, so a test needs a Frame before its first At.
 */
#include "support/OffscreenGl.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/Screenshot.h"

namespace test {

std::unique_ptr<engine::Window> OpenOffscreenWindow(const char* title, int width, int height,
                                                    std::string& error) {
  // The hint must come before SDL_Init, which picks the driver.
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  return engine::Window::Create(title, width, height, true, error);
}

void OffscreenRenderTest::SetUp() {
  std::string error;
  window_ = OpenOffscreenWindow("test", width_, height_, error);
  ASSERT_TRUE(window_) << error;
  engine::EngineOptions o;
  o.assetsDir = PAHPAD_SOURCE_DIR "/assets";
  engine_ = std::make_unique<engine::Engine>(o);
  engine_->input().SetScreenSize(width_, height_);
  renderer_ = engine_->AddSystem(
      std::make_unique<engine::RenderSystem>(*engine_, std::make_unique<engine::GlRenderBackend>(*window_)));
}

void OffscreenRenderTest::TearDown() {
  // The engine goes first because its GL backend was built on the window; SDL closes last.
  engine_.reset();
  window_.reset();
  SDL_Quit();
}

void OffscreenRenderTest::Frame(const char* keepAs) {
  engine_->Step(1.0f / 60.0f);
  int w = 0, h = 0;
  ASSERT_TRUE(renderer_->backend().ReadPixels(pixels_, w, h));
  ASSERT_EQ(w, width_);
  ASSERT_EQ(h, height_);
  if (const char* dir = std::getenv("PAHPAD_SCREENSHOT_DIR"); dir && keepAs)
    engine::WritePng(std::filesystem::path(dir) / keepAs, pixels_.data(), w, h);
}

engine::Color OffscreenRenderTest::At(int x, int y) const {
  // Four bytes a pixel, row by row: at width 100, point (3, 2) starts at byte (2 * 100 + 3) * 4 =
  // 812.
  const uint8_t* p =
      &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace test
