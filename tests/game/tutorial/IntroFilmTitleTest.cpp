// The intro film's title reads as the game's name: the tool's title is the name in visual order
// (as the loading screen's wordmark reads), and the committed film shows it as the game's own
// labels draw it, not reordered by the encoder's text filter (which showed "داپهپ").
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoDecoder.h"
#include "support/OffscreenGl.h"
#include "tools/intro_film/FilmTitle.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFilm = fs::path(PAHPAD_SOURCE_DIR) / "assets/video/intro.mp4";
constexpr int kW = 540, kH = 960;  // the film's size

TEST(IntroFilmTitle, IsTheGameNameInVisualOrder) {
  // پ ه پ ا د as a label draws them left to right: isolated dal U+FEA9, final alef U+FE8E, medial
  // peh U+FB59, medial heh U+FEEC, initial peh U+FB58.
  EXPECT_EQ(film::TitleText(), "\uFEA9\uFE8E\uFB59\uFEEC\uFB58");
  EXPECT_EQ(film::TitleAlpha(0.3), 0.0f);
  EXPECT_EQ(film::TitleAlpha(2.5), 1.0f);
  EXPECT_EQ(film::TitleAlpha(6.0), 0.0f);
}

// Pixels of the title's gold (0xcdb07a), rows top to bottom.
std::vector<bool> GoldMask(const std::vector<uint8_t>& rgbaBottomUp) {
  std::vector<bool> mask(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = &rgbaBottomUp[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
      mask[static_cast<size_t>(y) * kW + x] =
          std::abs(p[0] - 0xcd) + std::abs(p[1] - 0xb0) + std::abs(p[2] - 0x7a) < 70;
    }
  return mask;
}

class IntroFilmTitleFrame : public test::OffscreenRenderTest {
 protected:
  IntroFilmTitleFrame() : OffscreenRenderTest(kW, kH) {}
};

TEST_F(IntroFilmTitleFrame, TheCommittedFilmShowsTheTitleAsTheGameDrawsIt) {
  // The title alone, drawn by the game's labels over nothing, at full opacity.
  engine::UiSystem::Install(*engine_);
  engine::Text* title = film::AddTitle(*engine_);
  title->color.a = 1;
  Frame("intro_film_title.png");
  const std::vector<bool> drawn = GoldMask(pixels_);
  int minX = kW, maxX = -1, minY = kH, maxY = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (drawn[static_cast<size_t>(y) * kW + x]) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GT(maxX - minX, 150) << "the title is drawn large";
  ASSERT_LT(maxY, kH / 2) << "in the upper half";

  // The film's frame 2.5 s in, while the title shows in full.
  std::string error;
  std::unique_ptr<engine::VideoDecoder> video = engine::VideoDecoder::Open(kFilm, error);
  ASSERT_TRUE(video) << error;
  ASSERT_EQ(video->info().width, kW);
  ASSERT_EQ(video->info().height, kH);
  video->Start(nullptr);
  std::vector<uint8_t> frame(static_cast<size_t>(kW) * kH * 4);
  double shown = -1;
  for (int i = 0; i < 400 && shown < 2.5; ++i) {
    video->WaitFor(2.5, std::chrono::milliseconds(2000));
    shown = std::max(shown, video->TakeUpTo(2.5, frame.data()));
    if (video->finished()) break;
  }
  ASSERT_GE(shown, 2.4) << "no frame 2.5 s into the film";
  const std::vector<bool> filmed = GoldMask(frame);

  // Over the title's box: the share of gold pixels that both pictures hold. The same word drawn
  // backwards shares little more than its baseline.
  int both = 0, either = 0;
  for (int y = minY - 8; y <= maxY + 8; ++y)
    for (int x = std::max(0, minX - 8); x <= std::min(kW - 1, maxX + 8); ++x) {
      const bool a = drawn[static_cast<size_t>(y) * kW + x], b = filmed[static_cast<size_t>(y) * kW + x];
      both += a && b;
      either += a || b;
    }
  ASSERT_GT(either, 0);
  EXPECT_GT(static_cast<double>(both) / either, 0.6) << both << " of " << either << " gold pixels in common";
}

}  // namespace
