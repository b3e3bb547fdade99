/*
 * Opens a font from bytes held in memory and answers two kinds of question about it, each cached
 * on first use. Glyph turns a code point into a glyph index and an advance without drawing; that
 * index can then go to Rasterize, which draws it at one pixel size and copies it into a spot found
 * by AllocateRect. Both work on the same FreeType face, whose current pixel size is shared state
 * tracked in pixelSize_. Missing glyphs and empty bitmaps are cached too, so they are not tried
 * again.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>

#include "engine/assets/Assets.h"
#include "engine/assets/FileReader.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string bytes;  // the file's bytes: FreeType reads the face from them for as long as it lives
  // The face goes before the library that made it, and bytes, a member, is freed only after this
  // body has run. Null checks cover a Load that gave up halfway.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* whyNot) {
  auto refuse = [&](const std::string& reason) -> std::shared_ptr<Font> {
    if (whyNot)
      *whyNot = "font " + file.string() + " " + reason;
    else
      Log::Warn("font ", file.string(), " ", reason);
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) {
    Log::Error("font ", file.string(), ": FreeType could not start");
    return nullptr;
  }
  // Read through the one reader, so that a FIFO or a folder in the font's place is refused
  // instead of FreeType waiting on it.
  FileReadResult read = ReadWholeFile(file);
  if (!read) return refuse(read.reason);
  impl->bytes = std::move(*read.content);
  if (FT_New_Memory_Face(impl->library, reinterpret_cast<const FT_Byte*>(impl->bytes.data()),
                         static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face) != 0 ||
      !impl->face || !FT_IS_SCALABLE(impl->face))
    return refuse("holds no scalable font");
  // Glyph passes Unicode code points to FT_Get_Char_Index, which looks them up in the charmap
  // selected here.
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  // The constructor is private, so make_shared could not call it.
  auto font = std::shared_ptr<Font>(new Font(std::move(impl), file.filename().string()));
  return font;
}

Font::Font(std::unique_ptr<Impl> impl, std::string name) : impl_(std::move(impl)), name_(std::move(name)) {
  FT_Face f = impl_->face;
  // Dividing font units by the em size makes metrics size-free: an ascender of 1536 in a 2048-unit
  // em becomes 0.75.
  const float em = static_cast<float>(f->units_per_EM > 0 ? f->units_per_EM : 2048);
  ascender_ = static_cast<float>(f->ascender) / em;
  descender_ = static_cast<float>(f->descender) / em;
  lineHeight_ = static_cast<float>(f->height) / em;
  // The descender is negative, so subtracting it adds the depth below the baseline: 0.8 - (-0.2)
  // gives 1.0.
  if (lineHeight_ <= 0) lineHeight_ = ascender_ - descender_;
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

void Font::RegisterLoader(Assets& assets) {
  assets.RegisterLoader<Font>([](Assets& a, const std::string& path) -> std::shared_ptr<Font> {
    const std::filesystem::path file = a.Resolve(path);
    if (file.empty()) return nullptr;
    return Font::Load(file);
  });
}

const Font::GlyphInfo& Font::Glyph(char32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  GlyphInfo g;
  FT_Face f = impl_->face;
  g.glyphIndex = FT_Get_Char_Index(f, cp);
  // Line breaks may lack a glyph without being reported or marked missing, so HasGlyph is true for
  // them.
  if (g.glyphIndex == 0 && cp != U'\n' && cp != U'\r') {
    g.missing = true;
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
    Log::WarnOnce("font-missing:" + name_ + ":" + hex, "font ", name_, " has no glyph for ", hex,
                  "; drawing the replacement box");
  }
  FT_Fixed advance = 0;
  // FT_LOAD_NO_SCALE returns the advance in font units, whatever pixel size Rasterize last set. On
  // failure the advance stays 0.
  if (FT_Get_Advance(f, g.glyphIndex, FT_LOAD_NO_SCALE, &advance) == 0) {
    const float em = static_cast<float>(f->units_per_EM > 0 ? f->units_per_EM : 2048);
    g.advance = static_cast<float>(advance) / em;
  }
  // An unordered_map keeps its elements in place when it grows, so references handed out earlier
  // stay valid.
  return glyphs_.emplace(cp, g).first->second;
}

bool Font::HasGlyph(char32_t cp) { return !Glyph(cp).missing; }

const Texture* Font::page(int index) const {
  return index >= 0 && index < pageCount() ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

// Packs rectangles left to right on shelves, and shelves upwards on the last page; earlier pages
// are not revisited. The returned x and y lie inside the padding, which keeps bilinear sampling
// from picking up a neighbour.
bool Font::AllocateRect(int w, int h, int& page, int& x, int& y) {
  constexpr int kPad = 1;
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
  // With shelfX_ at 1000, a glyph 30 wide needs 32 and passes 1024, so it starts a new shelf above
  // the tallest glyph of this one.
  if (pages_.empty() || shelfX_ + w + 2 * kPad > kPageSize) {
    // Next shelf.
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (pages_.empty() || shelfY_ + h + 2 * kPad > kPageSize) {
    auto t = Texture::Create(kPageSize, kPageSize, false, TextureFormat::Alpha8);
    t->name = name_ + " glyphs " + std::to_string(pages_.size());
    t->filterMode = FilterMode::Bilinear;
    t->wrapMode = WrapMode::Clamp;
    pages_.push_back(std::move(t));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  page = pageCount() - 1;
  x = shelfX_ + kPad;
  y = shelfY_ + kPad;
  shelfX_ += w + 2 * kPad;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * kPad);
  return true;
}

const Font::AtlasGlyph& Font::Rasterize(uint32_t glyphIndex, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The clamp above keeps the size within the low 16 bits, so keys cannot collide: glyph 5 at 32
  // pixels gives 5 * 65536 + 32 = 327712.
  const uint64_t key = (static_cast<uint64_t>(glyphIndex) << 16) | static_cast<uint64_t>(pixelSize);
  auto it = atlas_.find(key);
  if (it != atlas_.end()) return it->second;
  AtlasGlyph out;
  FT_Face f = impl_->face;
  if (pixelSize_ != pixelSize) {
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    pixelSize_ = pixelSize;
  }
  // Unhinted outlines: the bitmaps then match the linear metrics the layout uses.
  if (FT_Load_Glyph(f, glyphIndex, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
    const FT_Bitmap& bm = f->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    int page = 0, x = 0, y = 0;
    if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && AllocateRect(w, h, page, x, y)) {
      Texture& tex = *pages_[static_cast<size_t>(page)];
      uint8_t* px = tex.mutablePixels();
      for (int row = 0; row < h; ++row) {
        // Bitmap rows run top to bottom, texture rows bottom to top.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        // With y = 1 and h = 10, bitmap row 0 lands in texture row 10 and row 9 in texture row 1.
        uint8_t* dst = px + static_cast<size_t>(y + h - 1 - row) * kPageSize + static_cast<size_t>(x);
        // Copies w bytes, one per pixel, and not pitch, which may include padding.
        std::memcpy(dst, src, static_cast<size_t>(w));
      }
      tex.Apply();
      const float inv = 1.0f / static_cast<float>(kPageSize);
      out.page = page;
      out.uvMin = Vec2(static_cast<float>(x), static_cast<float>(y)) * inv;
      out.uvMax = Vec2(static_cast<float>(x + w), static_cast<float>(y + h)) * inv;
      out.size = Vec2(static_cast<float>(w), static_cast<float>(h));
      // bitmap_top measures from the baseline up to the top row, so taking off h gives the bottom
      // edge: top 10 and height 14 give -4, a descending letter.
      out.offset =
          Vec2(static_cast<float>(f->glyph->bitmap_left), static_cast<float>(f->glyph->bitmap_top - h));
    }
  }
  return atlas_.emplace(key, out).first->second;
}

}  // namespace engine
