/*
 * Walks a parsed document depth first, taking each scalar value as a possible file name: one with
 * a registered kind's extension is loaded as an asset, another is tried as a template, whose own
 * document is then walked the same way. Results gather in two plain vectors without a lock, so
 * they may be read only after Run has returned. The two counters are atomic because progress is
 * read meanwhile from another thread.
 */
#include "engine/assets/AssetPrefetch.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/YamlData.h"

namespace engine {

namespace {
// Templates name templates; a cycle or a very deep chain stops here rather than recursing on.
constexpr int kMaxDepth = 16;

// A cheap filter before the disk is touched: "1.25" fails for want of a letter, a sentence for its
// spaces, while "Drones/Kamikaze" passes.
bool LooksLikePath(const std::string& s) {
  if (s.empty() || s.size() > 256 || s.front() == '/') return false;
  bool letter = false;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t') return false;
    letter = letter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return letter;
}
}  // namespace

AssetPrefetch::AssetPrefetch(std::filesystem::path root, std::vector<Kind> kinds,
                             std::unordered_set<std::string> cachedKeys,
                             std::unordered_set<std::string> loadedTemplates,
                             std::unordered_map<std::string, std::string> templateFields)
    : root_(std::move(root)),
      kinds_(std::move(kinds)),
      cachedKeys_(std::move(cachedKeys)),
      loadedTemplates_(std::move(loadedTemplates)),
      templateFields_(std::move(templateFields)) {}

// Can fall as well as rise, since files are counted when met: with one clip read it gives 1/2, and
// 1/3 while a second loads.
float AssetPrefetch::progress() const {
  const int found = found_.load(std::memory_order_relaxed);
  return found > 0 ? static_cast<float>(done_.load(std::memory_order_relaxed)) / static_cast<float>(found)
                   : 1.0f;
}

std::filesystem::path AssetPrefetch::Resolve(const std::string& relative) const {
  std::filesystem::path rel = std::filesystem::path(relative).lexically_normal();
  if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return {};
  return root_ / rel;
}

void AssetPrefetch::Run(const YAML::Node& document, const std::atomic<bool>& cancel) {
  Walk(document, cancel, 0);
  // Added last, so the fraction stays below 1 until the walk has ended, cancelled or not.
  done_.fetch_add(1, std::memory_order_relaxed);  // the document itself
}

void AssetPrefetch::Walk(const YAML::Node& node, const std::atomic<bool>& cancel, int depth) {
  if (cancel.load(std::memory_order_relaxed)) return;
  if (node.IsScalar()) {
    Consider(node.Scalar(), cancel, depth);
  } else if (node.IsSequence()) {
    for (const YAML::Node& item : node) Walk(item, cancel, depth);
  } else if (node.IsMap()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      const YAML::Node value = it->second;  // the iterator hands out temporaries
      if (!templateFields_.empty() && it->first.IsScalar() && value.IsScalar())
        if (auto field = templateFields_.find(it->first.Scalar()); field != templateFields_.end()) {
          // Joined as plain text, so the folder must bring its own trailing slash. The bare value
          // is not considered as well.
          Consider(field->second + value.Scalar(), cancel, depth);
          continue;
        }
      Walk(value, cancel, depth);
    }
  }
}

void AssetPrefetch::Consider(const std::string& s, const std::atomic<bool>& cancel, int depth) {
  // Marking the string before any file is opened also ends cycles: a template met again inside
  // itself returns here.
  if (!LooksLikePath(s) || !seen_.insert(s).second) return;
  std::error_code ec;
  for (const Kind& k : kinds_) {
    if (!s.ends_with(k.extension)) continue;
    // Must match the key built in Assets::LoadErased, path spelled as in the data, or the adopted
    // asset would not be found.
    const std::string key = k.typeName + '\n' + s;
    if (cachedKeys_.count(key)) return;
    const std::filesystem::path file = Resolve(s);
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    found_.fetch_add(1, std::memory_order_relaxed);
    if (auto asset = k.load(file)) assets.emplace_back(key, std::move(asset));
    done_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  // At depth 16 assets are still loaded, but no further template is opened.
  if (depth >= kMaxDepth || loadedTemplates_.count(s)) return;
  const std::filesystem::path file = Resolve("Resources/" + s + ".yaml");
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
  found_.fetch_add(1, std::memory_order_relaxed);
  YAML::Node doc;
  try {
    doc = ParseYamlFile(file, file.string());
  } catch (const std::exception&) {
    done_.fetch_add(1, std::memory_order_relaxed);
    return;  // the main thread parses it again and reports the fault with its line
  }
  done_.fetch_add(1, std::memory_order_relaxed);
  // Kept for the main thread, which would otherwise parse it again when it builds the template
  // (Assets holds it until then, or until the next scene load).
  templates.emplace_back(s, doc);
  Walk(doc, cancel, depth + 1);
}

}  // namespace engine
