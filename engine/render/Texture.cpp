/*
 * Keeps a picture's bytes in memory and moves them between file, decoder and callers. Pixels live
 * in pixels_, or, for a picture made by Load, may be absent while source_ names the file to decode
 * them from. Readers go through Pixels(), which fills the buffer on demand; writers clear source_,
 * because a later decode would undo their change. Writing pixels does not bump the version, so a
 * caller finishes a batch of writes with Apply().
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/FileReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMaxSize = 8192;

int ClampSize(int v) { return std::clamp(v, 1, kMaxSize); }

// Rounds to nearest after clamping: 0.5 becomes 127.5 and is stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Maps any index into 0 .. n - 1. In C++ the remainder of a negative number is negative, so with n
// = 4 the index -1 gives -1 and needs n added to become 3.
int WrapCoord(int i, int n, WrapMode mode) {
  if (mode == WrapMode::Clamp) return std::clamp(i, 0, n - 1);
  int m = i % n;
  return m < 0 ? m + n : m;
}
}  // namespace

// The buffer size is computed from the clamped members, so width_, height_ and format_ must stay
// declared before pixels_.
Texture::Texture(int width, int height, bool mipmaps, TextureFormat format)
    : width_(ClampSize(width)),
      height_(ClampSize(height)),
      mipmaps_(mipmaps),
      format_(format),
      pixels_(
          static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()),
          0) {}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::Create(int width, int height, bool mipmaps, TextureFormat format) {
  return std::make_shared<Texture>(width, height, mipmaps, format);
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* data, size_t size, const std::string& name,
                                         bool mipmaps) {
  // stb_image takes the length as an int, hence the upper limit.
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    Log::Warn("texture '", name, "': no picture data");
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  // The flip flag is kept per thread, so it is set before each decode on whichever thread runs it.
  stbi_set_flip_vertically_on_load_thread(1);  // our rows run bottom to top
  uint8_t* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!rgba) {
    Log::Warn("texture '", name, "' is not a readable picture: ", stbi_failure_reason());
    return nullptr;
  }
  if (w > kMaxSize || h > kMaxSize) {
    stbi_image_free(rgba);
    Log::Warn("texture '", name, "' is too large (", w, " x ", h, ", the limit is ", kMaxSize, ")");
    return nullptr;
  }
  auto tex = Create(w, h, mipmaps);
  tex->name = name;
  // SetPixels copies, so the decoder's buffer can be freed right after. The result has no source_,
  // which means ReleasePixels refuses to drop its pixels.
  tex->SetPixels(rgba);
  stbi_image_free(rgba);
  tex->Apply();
  return tex;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, bool mipmaps) {
  FileReadResult read = ReadWholeFile(file);
  if (!read) {
    Log::Warn("texture '", file.string(), "' ", read.missing ? "not found" : read.reason);
    return nullptr;
  }
  const std::string& bytes = *read.content;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  int w = 0, h = 0, n = 0;
  // Reads just the picture's header to learn its size. These checks also stand in for ClampSize,
  // which the direct assignment of width_ and height_ below bypasses.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX) ||
      !stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &n) || w > kMaxSize ||
      h > kMaxSize || w < 1 || h < 1)
    return Decode(data, bytes.size(), file.string(), mipmaps);  // refuses it, saying why
  // Created at 1 x 1 so that no full-size buffer is allocated: 4096 x 4096 would cost 64 MB of
  // zeros. The small buffer must then be emptied, since Pixels() takes a non-empty one as already
  // decoded.
  auto tex = Create(1, 1, mipmaps);
  tex->width_ = w;
  tex->height_ = h;
  tex->pixels_.clear();
  tex->pixels_.shrink_to_fit();
  tex->source_ = file;
  tex->name = file.string();
  return tex;
}

// Const for callers, yet it may read and decode a file and fill the mutable pixels_. The reference
// it returns sees its contents vanish after ReleasePixels().
const std::vector<uint8_t>& Texture::Pixels() const {
  if (!pixels_.empty() || source_.empty()) return pixels_;
  // Starts as transparent black, which is what stays if decoding fails. Storing it also makes
  // pixels_ non-empty, so a broken file is not read again on each call.
  std::vector<uint8_t> decoded(byteSize(), 0);
  const std::string bytes = ReadWholeFile(source_).content.value_or(std::string());
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load_thread(1);  // our rows run bottom to top
  uint8_t* rgba = bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)
                      ? nullptr
                      : stbi_load_from_memory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
  // The file may have changed since Load measured it; a picture of another size must not be copied
  // into a buffer made for the old one.
  if (rgba && w == width_ && h == height_)
    std::memcpy(decoded.data(), rgba, decoded.size());
  else
    Log::WarnOnce("texture-gone:" + source_.string(), "texture '", name, "' can no longer be read from ",
                  source_.string(), "; it shows transparent");
  if (rgba) stbi_image_free(rgba);
  pixels_ = std::move(decoded);
  return pixels_;
}

std::vector<uint8_t>& Texture::OwnPixels() {
  // Must run before source_ is cleared, or an undecoded picture would lose its path and be left
  // with no pixels.
  Pixels();
  source_.clear();
  return pixels_;
}

bool Texture::ReleasePixels() const {
  // Without a source file the pixels could not be brought back, so they stay.
  if (source_.empty() || pixels_.empty()) return false;
  pixels_.clear();
  pixels_.shrink_to_fit();
  return true;
}

void Texture::RegisterLoader(Assets& assets) {
  assets.RegisterLoader<Texture>([](Assets& a, const std::string& path) -> std::shared_ptr<Texture> {
    std::filesystem::path file = a.Resolve(path);
    if (file.empty()) {
      Log::Warn("texture path '", path, "' leaves the asset folder");
      return nullptr;
    }
    auto tex = Load(file);
    // Load named the texture after the resolved file; the asset path replaces that.
    if (tex) tex->name = path;
    return tex;
  });
}

// The caller must supply byteSize() bytes in the texture's own format, so an Alpha8 texture takes
// one byte a pixel despite the parameter's name. Null changes nothing.
void Texture::SetPixels(const uint8_t* rgba) {
  if (!rgba) return;
  source_.clear();
  pixels_.resize(byteSize());
  std::memcpy(pixels_.data(), rgba, pixels_.size());
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  // The first write to a picture from a file decodes it whole, so the pixels around this one keep
  // their values.
  std::vector<uint8_t>& px = OwnPixels();
  if (format_ == TextureFormat::Alpha8) {
    px[i] = ToByte(c.a);
    return;
  }
  uint8_t* p = &px[i * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  const std::vector<uint8_t>& px = Pixels();
  if (format_ == TextureFormat::Alpha8) return {1, 1, 1, px[i] / 255.0f};
  const uint8_t* p = &px[i * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture::GetPixelBilinear(float u, float v) const {
  // Texel centres sit at (i + 0.5) / size, as the GPU samples them.
  float fx = u * static_cast<float>(width_) - 0.5f;
  float fy = v * static_cast<float>(height_) - 0.5f;
  // floor, not a plain cast, which would round -0.5 up to 0. At u = 0 and width 4, fx is -0.5, x0
  // is -1 and tx is 0.5: Repeat blends texels 3 and 0 equally, while Clamp reads texel 0 twice.
  int x0 = static_cast<int>(std::floor(fx));
  int y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0);
  float ty = fy - static_cast<float>(y0);
  auto at = [&](int x, int y) {
    return GetPixel(WrapCoord(x, width_, wrapMode), WrapCoord(y, height_, wrapMode));
  };
  Color a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  auto mix = [](const Color& p, const Color& q, float t) {
    return Color(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t);
  };
  return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

void Texture::Fill(const Color& c) {
  // Every pixel is overwritten, so the file is dropped without decoding it first; the resize
  // provides the buffer if it was not in memory.
  source_.clear();
  pixels_.resize(byteSize());
  if (format_ == TextureFormat::Alpha8) {
    std::fill(pixels_.begin(), pixels_.end(), ToByte(c.a));
    return;
  }
  uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

void Texture::Resize(int width, int height) {
  source_.clear();
  width_ = ClampSize(width);
  height_ = ClampSize(height);
  pixels_.assign(
      static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 0);
  // Counts as a change by itself, so the new size is uploaded even if no Apply() follows.
  ++version_;
}

void Texture::Apply() { ++version_; }

}  // namespace engine
