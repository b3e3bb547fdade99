#pragma once
// A TrueType face (FreeType) with its glyphs rasterised on demand into atlas pages. Metrics are
// kept in em units, independent of size, so text can be laid out (and shrunk to fit) without
// rasterising; only the final size's glyphs are drawn into the atlas. Pages never move or grow,
// so a glyph once placed keeps its texture coordinates and meshes built with it stay valid.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Assets;
class Texture;

class Font {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPixelSize = 256;

  // Null with a logged reason when the file is missing or not a font.
  // Nothing when the file cannot be read or holds no scalable font: the reason goes to whyNot when
  // given (prefixed by the file's name), else to the log.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, std::string* whyNot = nullptr);
  // Lets engine.assets().Load<Font>("fonts/DejaVuSans.ttf") read fonts under the asset folder.
  static void RegisterLoader(Assets& assets);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // In em units (times the font size gives UI units).
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  // negative
  float lineHeight() const { return lineHeight_; }

  struct GlyphInfo {
    uint32_t glyphIndex = 0;
    float advance = 0;  // em units
    bool missing = false;
  };
  // A code point the face lacks gives the face's replacement box (glyph 0), logged once.
  const GlyphInfo& Glyph(char32_t codePoint);
  bool HasGlyph(char32_t codePoint);

  struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space)
    Vec2 uvMin{0}, uvMax{0};
    Vec2 size{0};    // pixels
    Vec2 offset{0};  // pixels from the pen on the baseline to the bitmap's bottom-left corner
  };
  // The glyph drawn at pixelSize (clamped to 1 .. kMaxPixelSize), rasterised on first use.
  const AtlasGlyph& Rasterize(uint32_t glyphIndex, int pixelSize);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Glyph bitmaps drawn so far (each glyph at each size once).
  size_t rasterizedCount() const { return atlas_.size(); }
  const Texture* page(int index) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl, std::string name);
  bool AllocateRect(int w, int h, int& page, int& x, int& y);

  std::unique_ptr<Impl> impl_;
  std::string name_;
  float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.2f;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  std::unordered_map<uint64_t, AtlasGlyph> atlas_;
  std::vector<std::shared_ptr<Texture>> pages_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int pixelSize_ = 0;
};

}  // namespace engine
