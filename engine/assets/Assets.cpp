/*
 * Keeps templates and typed assets in maps by name, remembering failed lookups as null entries.
 * For a read-ahead, MakePrefetch copies out what is known, Adopt moves the results in,
 * LoadTemplate builds from a waiting document before turning to the file, and DropParsedTemplates
 * frees the rest. The maps have no lock, so calls belong on one thread; the freeing thread touches
 * only what was moved into it.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/assets/AssetPrefetch.h"
#include "engine/assets/FileReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/YamlData.h"
#include "engine/core/Engine.h"

namespace engine {

Assets::Assets(Engine& engine, std::filesystem::path root) : engine_(engine), root_(std::move(root)) {}

Assets::~Assets() {
  // Destroying a std::thread that is still joinable would terminate the program.
  if (dropping_.joinable()) dropping_.join();
}

std::filesystem::path Assets::Resolve(std::string_view relative) const {
  std::filesystem::path rel(relative);
  // An empty name would resolve to the root itself, and an absolute one would replace the root
  // when joined to it.
  if (rel.empty() || rel.is_absolute()) return {};
  rel = rel.lexically_normal();
  if (!rel.empty() && *rel.begin() == "..") return {};
  return root_ / rel;
}

bool Assets::TemplateExists(std::string_view resourcePath) const {
  std::filesystem::path p = Resolve(std::string("Resources/") + std::string(resourcePath) + ".yaml");
  return !p.empty() && IsRegularFile(p);
}

GameObject* Assets::LoadTemplate(std::string_view resourcePath) {
  std::string key(resourcePath);
  if (auto it = templates_.find(key); it != templates_.end()) return it->second;
  std::filesystem::path file = Resolve("Resources/" + key + ".yaml");
  if (file.empty() || !IsRegularFile(file)) {
    Log::WarnOnce("template:" + key, "no template at Resources/", key);
    // The miss is remembered, so later calls return null at once, even if the file appears
    // afterwards.
    templates_[key] = nullptr;
    return nullptr;
  }
  // A template that includes itself is refused instead of recursing (the scene loader names the
  // line that does it before asking).
  if (TemplateLoading(key)) throw DataError(file.string(), 0, "template " + key + " includes itself");
  // Takes the name off the list on every way out, including a DataError from the build. Nested
  // loads finish innermost first, so the last entry is this one.
  struct Loading {
    std::vector<std::string>& list;
    ~Loading() { list.pop_back(); }
  } loading{loadingTemplates_};
  loadingTemplates_.push_back(key);
  GameObject* built = nullptr;
  // Taken out of the map before building, so the document stays alive here whatever nested loads
  // do to the map.
  if (auto parsed = parsedTemplates_.extract(key))
    built = &SceneLoader::BuildTemplate(engine_, AsYaml(parsed.mapped()), file.string());
  else
    built = &SceneLoader::LoadTemplate(engine_, file);
  GameObject& proto = *built;
  templates_[key] = &proto;
  return &proto;
}

bool Assets::TemplateLoading(std::string_view resourcePath) const {
  return std::find(loadingTemplates_.begin(), loadingTemplates_.end(), resourcePath) !=
         loadingTemplates_.end();
}

namespace {
std::unordered_map<std::string, std::string>& TemplateFields() {
  // Created on first use, so fields can be registered even while other static objects are being
  // initialised.
  static std::unordered_map<std::string, std::string> fields;
  return fields;
}
}  // namespace

void Assets::FollowTemplateField(std::string field, std::string folder) {
  TemplateFields()[std::move(field)] = std::move(folder);
}

// Everything is copied, so the worker shares no map with this object. Null entries are included,
// which keeps known misses from being tried again.
std::unique_ptr<AssetPrefetch> Assets::MakePrefetch() const {
  std::vector<AssetPrefetch::Kind> kinds;
  for (const BackgroundLoader& b : backgroundLoaders_) kinds.push_back({b.typeName, b.extension, b.load});
  std::unordered_set<std::string> cached;
  for (const auto& [key, asset] : cache_) cached.insert(key);
  std::unordered_set<std::string> loaded;
  for (const auto& [path, proto] : templates_) loaded.insert(path);
  return std::make_unique<AssetPrefetch>(root_, std::move(kinds), std::move(cached), std::move(loaded),
                                         TemplateFields());
}

void Assets::Adopt(AssetPrefetch& prefetch) {
  // emplace leaves an existing entry alone, even a null one.
  for (auto& [key, asset] : prefetch.assets) cache_.emplace(key, std::move(asset));
  prefetch.assets.clear();
  // What an earlier read-ahead parsed and nothing built has had its scene: only the new one counts.
  parsedTemplates_.clear();
  for (auto& [path, document] : prefetch.templates)
    if (!templates_.count(path)) parsedTemplates_.emplace(path, AsData(document));
  prefetch.templates.clear();
}

void Assets::DropParsedTemplates() {
  // Assigning to a thread that is still joinable would terminate the program, so an earlier
  // release is waited for first.
  if (dropping_.joinable()) dropping_.join();
#ifdef __EMSCRIPTEN__
  parsedTemplates_.clear();  // no threads on the web
#else
  // Nothing else holds these files: they are freed where no frame waits for it.
  dropping_ = std::thread([files = std::move(parsedTemplates_)]() mutable {
    files.clear();
#ifdef __GLIBC__
    malloc_trim(0);  // the nodes were many small blocks: hand the pages back
#endif
  });
  // A moved-from map is valid but its contents are unspecified; this makes it surely empty.
  parsedTemplates_.clear();
#endif
}

// Null entries stay, so misses remain remembered. If the picture is visited before its sprite,
// pass one drops the sprite, pass two the picture, and pass three drops nothing and ends the loop
// with 2.
size_t Assets::UnloadUnused() {
  size_t dropped = 0;
  // One pass frees a sprite; the next, the picture only that sprite held.
  for (size_t before = SIZE_MAX; before != dropped;) {
    before = dropped;
    dropped += std::erase_if(cache_,
                             [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
  }
  return dropped;
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& path) {
  // The type is part of the key, so one path loaded as two types gives two entries and Load can
  // cast back without a check.
  std::string key = std::string(type.name()) + '\n' + path;
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::shared_ptr<void> asset;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) {
    Log::WarnOnce("noloader:" + key, "asset '", path, "' not loaded: nothing loads this kind of asset here");
  } else {
    asset = loader->second(*this, path);
    if (!asset) Log::WarnOnce("missing:" + key, "asset '", path, "' is missing or unreadable");
  }
  // Looked up afresh because the loader receives this object and may have added entries of its own
  // meanwhile. A null result is stored too, so a failed load is not repeated.
  cache_[key] = asset;
  return asset;
}

}  // namespace engine
