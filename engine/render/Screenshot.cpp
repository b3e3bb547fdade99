#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {

bool WritePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) {
    Log::Error("screenshot '", file.string(), "': no pixels");
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Start at the last row and step backwards, so the PNG's first row is the top of the screen.
  const int stride = width * 4;
  const uint8_t* top = rgba + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
  // Encoded in memory, then written whole (a temporary file, flushed, renamed): a short write on a
  // full disk fails the screenshot instead of leaving a cut PNG under its name.
  std::string png;
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, top, -stride)) {
    Log::Error("screenshot '", file.string(), "' could not be encoded");
    return false;
  }
  if (!WriteFileAtomic(file, png)) {
    Log::Error("screenshot '", file.string(), "' could not be written");
    return false;
  }
  return true;
}

}  // namespace engine
