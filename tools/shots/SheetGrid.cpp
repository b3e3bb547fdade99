/*
 * Lays captioned pictures out in a grid and writes it as one PNG. Write sizes an RGB canvas from
 * the number of cells, fills it with the background, then takes each cell in turn: the picture is
 * decoded and shrunk into place by Blit, and Caption draws the text in the strip beneath. Both
 * draw through Canvas::Put, which clips at the canvas edges. The FreeType face is opened before
 * the first cell and serves every caption.
 */
#include "tools/shots/SheetGrid.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>

namespace shots {

namespace {

constexpr int kGap = 6;
constexpr uint8_t kBackground[3] = {24, 26, 30};

struct Canvas {
  int w, h;
  std::vector<uint8_t> rgb;
  // Blends c over the pixel by a, from 0 (unchanged) to 1 (replaced): 235 over 24 at 0.5 gives
  // 129, the fraction dropped.
  void Put(int x, int y, const uint8_t* c, float a = 1) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] + (c[i] - p[i]) * a);
  }
};

// The picture box-filtered down into the cell at (x0, y0), keeping its aspect, centred.
void Blit(Canvas& sheet, const uint8_t* px, int pw, int ph, int x0, int y0, int cw, int ch) {
  // The smaller ratio wins so that both sides fit: 1080x960 in a 270x480 cell scales by 0.25 to
  // 270x240, with 120 pixels left above and below.
  const float scale = std::min(static_cast<float>(cw) / static_cast<float>(pw),
                               static_cast<float>(ch) / static_cast<float>(ph));
  // At least one pixel each way, since w and h are divisors below.
  const int w = std::max(1, static_cast<int>(static_cast<float>(pw) * scale));
  const int h = std::max(1, static_cast<int>(static_cast<float>(ph) * scale));
  x0 += (cw - w) / 2;
  y0 += (ch - h) / 2;
  for (int y = 0; y < h; ++y) {
    // Source rows for this output row: 960 rows into 480 give rows 10 and 11 for y = 5. When
    // enlarging, the range could be empty; the max keeps one row in it, so n is never zero.
    const int sy0 = y * ph / h, sy1 = std::max(sy0 + 1, (y + 1) * ph / h);
    for (int x = 0; x < w; ++x) {
      const int sx0 = x * pw / w, sx1 = std::max(sx0 + 1, (x + 1) * pw / w);
      int sum[3] = {0, 0, 0}, n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++n)
          for (int i = 0; i < 3; ++i)
            sum[i] += px[(static_cast<size_t>(sy) * static_cast<size_t>(pw) + sx) * 4 + i];
      const uint8_t c[3] = {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                            static_cast<uint8_t>(sum[2] / n)};
      sheet.Put(x0 + x, y0 + y, c);
    }
  }
}

// ASCII caption text centred in the box at (x0, y0).
void Caption(Canvas& sheet, FT_Face face, const std::string& text, int x0, int y0, int bw, int bh) {
  static const uint8_t kInk[3] = {235, 235, 235};
  int width = 0;
  // Advances are in 1/64 pixel, hence the shift. A character that fails to load adds no width here
  // and is skipped when drawing.
  for (unsigned char ch : text)
    if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0) width += static_cast<int>(face->glyph->advance.x >> 6);
  // Text wider than the box starts at its left edge and is cut off at the right one.
  int pen = x0 + std::max(0, (bw - width) / 2);
  const int baseline = y0 + bh / 2 + static_cast<int>(face->size->metrics.ascender >> 6) / 2 - 2;
  for (unsigned char ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        const int x = pen + face->glyph->bitmap_left + static_cast<int>(c);
        if (x >= x0 + bw) break;
        sheet.Put(x, baseline - face->glyph->bitmap_top + static_cast<int>(r), kInk,
                  bm.buffer[r * static_cast<unsigned>(bm.pitch) + c] / 255.0f);
      }
    pen += static_cast<int>(face->glyph->advance.x >> 6);
  }
}

}  // namespace

bool SheetGrid::Write(const std::filesystem::path& file, const std::filesystem::path& font) const {
  const int count = static_cast<int>(cells_.size());
  // Rounds up: 9 cells in 8 columns take 2 rows.
  const int rows = (count + columns_ - 1) / columns_;
  Canvas sheet{kGap + columns_ * (cellW_ + kGap), kGap + rows * (cellH_ + captionH_ + kGap), {}};
  sheet.rgb.resize(static_cast<size_t>(sheet.w) * static_cast<size_t>(sheet.h) * 3);
  for (size_t i = 0; i < sheet.rgb.size(); ++i) sheet.rgb[i] = kBackground[i % 3];

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, font.string().c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "contact sheet: cannot read the caption font %s\n", font.string().c_str());
    if (library) FT_Done_FreeType(library);
    return false;
  }
  // A width of 0 means the same as the height; a 30 pixel strip gives 16 pixel text.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(captionH_ * 0.55f));

  for (int i = 0; i < count; ++i) {
    const Cell& cell = cells_[static_cast<size_t>(i)];
    const int x0 = kGap + (i % columns_) * (cellW_ + kGap);
    const int y0 = kGap + (i / columns_) * (cellH_ + captionH_ + kGap);
    int pw = 0, ph = 0, channels = 0;
    // Rows top first, whatever the engine's texture loading left stb set to.
    stbi_set_flip_vertically_on_load_thread(0);
    // Asks for four channels whatever the file holds, because Blit steps through the pixels by 4.
    stbi_uc* px = stbi_load(cell.picture.string().c_str(), &pw, &ph, &channels, 4);
    if (px) {
      Blit(sheet, px, pw, ph, x0, y0, cellW_, cellH_);
      stbi_image_free(px);
    } else {
      // A picture that can't be loaded leaves a red cell with its caption, so the others keep
      // their places and the sheet is still written.
      static const uint8_t kMissing[3] = {110, 20, 20};
      for (int y = 0; y < cellH_; ++y)
        for (int x = 0; x < cellW_; ++x) sheet.Put(x0 + x, y0 + y, kMissing);
    }
    Caption(sheet, face, cell.caption, x0, y0 + cellH_, cellW_, captionH_);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!stbi_write_png(file.string().c_str(), sheet.w, sheet.h, 3, sheet.rgb.data(), sheet.w * 3)) {
    std::fprintf(stderr, "contact sheet: could not write %s\n", file.string().c_str());
    return false;
  }
  std::printf("wrote %s (%d screens)\n", file.string().c_str(), count);
  return true;
}

}  // namespace shots
