#pragma once
// Whole-file text reading and crash-safe writing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
// Writes content to a temporary file of its own in the same folder (a fresh name, created
// exclusively, never through a link), flushes it to disk and renames it over path, so that a crash
// leaves either the old or the new file, never a torn one, and two writers of one path never share
// a temporary file. Creates missing folders. Returns false (and logs why) on failure; the old file
// is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content);
// Removes the temporary files that writes into folder left behind when the process died in the
// middle. Only safe while no other process writes there (the data folder's lock).
void RemoveStaleTemporaries(const std::filesystem::path& folder);
// Renames path to the first free name of path + suffix, path + suffix + ".1", ".2", ... up to
// ".<kMoveAsideNames - 1>", without ever replacing anything that already has the name (file,
// folder or link). The new name, or nothing (logged) when path could not be moved.
inline constexpr int kMoveAsideNames = 10000;
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix);

}  // namespace engine
