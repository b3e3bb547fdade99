#pragma once
// Whole-file text reading and crash-safe writing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
// Writes content to a temporary file in the same folder, flushes it to disk and renames it over
// path, so that a crash leaves either the old or the new file, never a torn one. Creates missing
// folders. Returns false (and logs why) on failure; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content);

}  // namespace engine
