#pragma once
// The web build keeps the data folder in the browser's persistent storage (IndexedDB, mounted at
// kWebDataFolder by the page before the game starts). Files are written to the page's memory as
// anywhere else; PersistDataFolder then copies what changed to the storage in one transaction,
// so a reload in the middle leaves the old or the new state of every file. Elsewhere it does
// nothing: the file system is the storage.
namespace engine {

inline constexpr const char* kWebDataFolder = "/data";

void PersistDataFolder();

}  // namespace engine
