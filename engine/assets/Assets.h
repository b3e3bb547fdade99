#pragma once
// The asset folder: templates by resource path, and typed assets (clips, textures, sprites,
// materials, fonts) through loaders that their subsystems register. Everything is loaded once
// and cached.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/DataNode.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"

namespace engine {

class AssetPrefetch;
class Engine;

class Assets {
 public:
  Assets(Engine& engine, std::filesystem::path root);
  ~Assets();

  Engine& engine() const { return engine_; }
  const std::filesystem::path& root() const { return root_; }
  // root / relative. A relative path that climbs out of the asset folder, or is absolute, gives
  // an empty path (asset paths come from data files).
  std::filesystem::path Resolve(std::string_view relative) const;

  // The prototype of the template at Resources/<resourcePath>.yaml, loaded on first use;
  // nullptr with a warning when there is no such file. A broken file throws DataError.
  GameObject* LoadTemplate(std::string_view resourcePath);
  bool TemplateExists(std::string_view resourcePath) const;
  // The template's file is being built right now: a use of it from inside would include itself.
  bool TemplateLoading(std::string_view resourcePath) const;

  template <class T>
  using Loader = std::function<std::shared_ptr<T>(Assets&, const std::string& path)>;

  template <class T>
  void RegisterLoader(Loader<T> loader) {
    loaders_[std::type_index(typeid(T))] = [loader = std::move(loader)](Assets& a, const std::string& p) {
      return std::static_pointer_cast<void>(loader(a, p));
    };
  }
  template <class T>
  bool HasLoader() const {
    return loaders_.count(std::type_index(typeid(T))) != 0;
  }
  // Cached; null with a warning when missing or when no loader for T is registered.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
  }

  // A second way to load T, for files with this extension, that is safe on any thread (it reads
  // only the file). Scene loads in the background use it to read ahead (MakePrefetch).
  template <class T>
  void RegisterBackgroundLoader(std::string extension,
                                std::function<std::shared_ptr<T>(const std::filesystem::path&)> load) {
    backgroundLoaders_.push_back(
        {typeid(T).name(), std::move(extension), [load = std::move(load)](const std::filesystem::path& file) {
           return std::static_pointer_cast<void>(load(file));
         }});
  }
  // A data field of this name holds the name of a template under folder: a catalogue's
  // "prefabName: Kamikaze" for the template "Drones/Kamikaze", spawned later by the code that reads
  // the catalogue. The read-ahead follows such a name as it follows a template's own path. Made
  // known once for the whole process, like component types, before scenes are loaded.
  static void FollowTemplateField(std::string field, std::string folder);
  // Main thread: a read-ahead of what a scene names, knowing what is loaded already; run it on a
  // worker, then hand it to Adopt.
  std::unique_ptr<AssetPrefetch> MakePrefetch() const;
  // Main thread: takes the read-ahead's assets and parsed templates (what is cached or built
  // meanwhile wins); templates parsed by an earlier read-ahead and never built are let go.
  void Adopt(AssetPrefetch& prefetch);

  // Lets go of the templates a read-ahead parsed that nothing has built: a parsed file takes far
  // more memory than its text, and a scene names many templates it builds late or never (every
  // level, every missile). Those are read again when first used. The files are freed on a
  // thread of its own (thousands of small blocks, and their pages handed back): no frame waits.
  void DropParsedTemplates();

  // Forgets the assets that nothing but this cache holds any more (a picture of a scene that has
  // gone, and what only it used); returns how many. Done at each scene load, once the old scene
  // has gone and before the new one is built.
  size_t UnloadUnused();

 private:
  std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);

  Engine& engine_;
  std::filesystem::path root_;
  std::unordered_map<std::string, GameObject*> templates_;
  std::unordered_map<std::string, DataNode> parsedTemplates_;  // read ahead, not yet built
  std::thread dropping_;                                       // frees what DropParsedTemplates let go
  std::vector<std::string> loadingTemplates_;
  std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(Assets&, const std::string&)>>
      loaders_;
  std::unordered_map<std::string, std::shared_ptr<void>> cache_;  // key: type name + '\n' + path
  struct BackgroundLoader {
    std::string typeName;
    std::string extension;
    std::function<std::shared_ptr<void>(const std::filesystem::path&)> load;
  };
  std::vector<BackgroundLoader> backgroundLoaders_;
};

template <class T>
std::shared_ptr<T> LoadAsset(Assets* assets, const std::string& path) {
  if (!assets) return nullptr;
  return assets->Load<T>(path);
}

}  // namespace engine
