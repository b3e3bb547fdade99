#pragma once
#include <cstdint>
#include <filesystem>

namespace engine {

// Writes RGBA8 pixels whose rows run bottom to top (as GL reads them) to a PNG, top row first.
// False with a logged reason when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height);

}  // namespace engine
