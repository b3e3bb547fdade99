#pragma once
// A picture kept on the CPU and mirrored on the GPU by the GL renderer: RGBA8, or one byte of
// coverage a pixel (Alpha8, a quarter of the memory) for glyph atlases, drawn by the overlay as
// white with that alpha. Code writes pixels
// and calls Apply(); the renderer uploads the picture the next time it draws with it. With the
// null renderer nothing is ever uploaded, so a texture works the same in headless runs.
//
// A picture loaded from a file keeps only its size until its pixels are first asked for (by a draw
// or by code reading them), and lets go of them again once the GPU has them (ReleasePixels): a
// headless run never decodes what it never reads, and a drawn picture is not kept twice.
//
// Rows run bottom to top: pixel (0, 0) is the bottom-left corner, as texture coordinate (0, 0).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/GpuHandle.h"

namespace engine {

class Assets;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };
enum class TextureFormat { RGBA8, Alpha8 };

class Texture {
 public:
  // A w x h texture of transparent black. Sizes are clamped to 1 .. 8192.
  static std::shared_ptr<Texture> Create(int width, int height, bool mipmaps = false,
                                         TextureFormat format = TextureFormat::RGBA8);
  // A PNG (or any picture stb_image reads) from a file; null with a logged reason when the file
  // is missing or not a picture. Its pixels are decoded from the file when first asked for; a
  // file that can no longer be decoded then gives transparent black, with a warning.
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file, bool mipmaps = true);
  // The same from bytes in memory; name is used in messages.
  static std::shared_ptr<Texture> Decode(const uint8_t* data, size_t size, const std::string& name,
                                         bool mipmaps = true);
  // Lets engine.assets().Load<Texture>("sprites/x.png") read pictures under the asset folder.
  static void RegisterLoader(Assets& assets);

  Texture(int width, int height, bool mipmaps, TextureFormat format = TextureFormat::RGBA8);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
  std::string name;

  // ---- CPU pixels ---------------------------------------------------------------------------
  // width * height * bytesPerPixel() bytes, rows bottom to top. An Alpha8 texture reads as white
  // with its alpha and keeps only the alpha of what is written to it.
  const uint8_t* pixels() const { return Pixels().data(); }
  // Writing makes the pixels the texture's own: they are no longer read again from the file.
  uint8_t* mutablePixels() { return OwnPixels().data(); }
  size_t byteSize() const {
    return static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel());
  }
  void SetPixels(const uint8_t* rgba);
  // Out-of-range coordinates are ignored (SetPixel) or clamped to the edge (GetPixel).
  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  // Bilinear sample at texture coordinates (u, v) in [0, 1], honouring the wrap mode.
  Color GetPixelBilinear(float u, float v) const;
  void Fill(const Color& c);
  // Changes the size; the pixels become transparent black.
  void Resize(int width, int height);

  // Marks the pixels (and sampling settings) for upload on the next draw that uses them.
  void Apply();
  // Lets go of the CPU pixels when they can be read again from the picture's file (the GL
  // renderer calls it once it has uploaded them); true when they went.
  bool ReleasePixels() const;
  bool pixelsInMemory() const { return !pixels_.empty(); }

  // ---- sampling -----------------------------------------------------------------------------
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  bool mipmaps() const { return mipmaps_; }
  void SetMipmaps(bool on) {
    mipmaps_ = on;
    ++version_;
  }

  // Bumped by Apply() and by size or mipmap changes; the renderer compares it with what it sent.
  uint64_t version() const { return version_; }
  // The GPU copy, owned by the GL renderer (empty with the null renderer).
  GpuHandle& gpu() const { return gpu_; }

 private:
  int width_;
  int height_;
  bool mipmaps_;
  TextureFormat format_;
  uint64_t version_ = 1;
  // Empty while a picture's pixels are only in its file (source_).
  mutable std::vector<uint8_t> pixels_;
  std::filesystem::path source_;
  mutable GpuHandle gpu_;

  const std::vector<uint8_t>& Pixels() const;
  std::vector<uint8_t>& OwnPixels();
};

}  // namespace engine
