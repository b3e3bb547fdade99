#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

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
  if (!stbi_write_png(file.string().c_str(), width, height, 4, top, -stride)) {
    Log::Error("screenshot '", file.string(), "' could not be written");
    return false;
  }
  return true;
}

}  // namespace engine
