#pragma once
// Reads, off the main thread, the assets a scene about to be loaded will ask the asset folder for,
// of the kinds that can be read on any thread (decoded sound clips): those the scene file names
// and those named by the templates it names, and so on. The template files it reads on the way
// are kept parsed. The main thread hands the results to Assets when it builds the scene, so that
// building it decodes and parses nothing.
//
// Made on the main thread (Assets::MakePrefetch), run on one worker thread, read back on the main
// thread after the worker is joined. Strings in the files are taken as names of templates or of
// assets when such a file exists; what the scan misses is simply loaded later, as without it.
#include <yaml-cpp/yaml.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class AssetPrefetch {
 public:
  // Loads one file; must be safe on any thread; null when the file is not usable (the main
  // thread then loads it again and reports why).
  using LoadFn = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;
  struct Kind {
    std::string typeName;   // the cache's key prefix for the type
    std::string extension;  // ".ogg"
    LoadFn load;
  };

  // templateFields: field name -> folder of the templates such a field names (a catalogue's
  // "prefabName: Kamikaze" under "Drones/").
  AssetPrefetch(std::filesystem::path root, std::vector<Kind> kinds,
                std::unordered_set<std::string> cachedKeys, std::unordered_set<std::string> loadedTemplates,
                std::unordered_map<std::string, std::string> templateFields = {});

  // Worker thread: walks document and every template it names; stops early once cancel is set.
  void Run(const YAML::Node& document, const std::atomic<bool>& cancel);
  // Items read over items found so far (the document itself counts as one); any thread.
  float progress() const;

  // Main thread, after Run: cache keys with their assets, and resource paths of templates
  // ("Drones/Kamikaze") with their parsed files.
  std::vector<std::pair<std::string, std::shared_ptr<void>>> assets;
  std::vector<std::pair<std::string, YAML::Node>> templates;

 private:
  void Walk(const YAML::Node& node, const std::atomic<bool>& cancel, int depth);
  void Consider(const std::string& s, const std::atomic<bool>& cancel, int depth);
  std::filesystem::path Resolve(const std::string& relative) const;

  std::filesystem::path root_;
  std::vector<Kind> kinds_;
  std::unordered_set<std::string> cachedKeys_;
  std::unordered_set<std::string> loadedTemplates_;
  std::unordered_map<std::string, std::string> templateFields_;
  std::unordered_set<std::string> seen_;
  std::atomic<int> found_{1};
  std::atomic<int> done_{0};
};

}  // namespace engine
