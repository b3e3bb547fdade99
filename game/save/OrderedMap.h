#pragma once
// A map that remembers the order in which its keys first arrived. The save file's layout and its
// digest both follow that order, so a sorted or hashed iteration order would change the file.
// The index keeps lookups constant-time even for a damaged file of many thousand lines.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

template <class V>
class OrderedMap {
 public:
  using Item = std::pair<std::string, V>;

  const V* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  V* Find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  // The value under key; a new key is appended at the end with a default value.
  V& GetOrAdd(std::string_view key) {
    if (V* v = Find(key)) return *v;
    index_.emplace(std::string(key), items_.size());
    items_.emplace_back(std::string(key), V{});
    return items_.back().second;
  }

  const std::vector<Item>& items() const { return items_; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    items_.clear();
    index_.clear();
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<Item> items_;
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

}  // namespace game
