/*
 * Checks a loaded save against a fixed table that gives each section a flag for being mandatory
 * and a predicate over its key names. CheckSaveLayout first walks the database, matching each
 * section to its rule and each key to that rule's predicate, then walks the table for mandatory
 * sections that are absent. The first mismatch ends the check, and SaveManager logs the returned
 * text and starts a fresh save. Values are not examined here.
 */
#include "game/save/SaveFileLayout.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace game {

namespace {

using Keys = std::initializer_list<std::string_view>;

bool IsDigits(std::string_view s) {
  // all_of is true for an empty range, so without the empty test a key ending in "_" would pass as
  // having an id.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
  });
}

bool OneOf(std::string_view key, Keys keys) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

// name + "_" + drone id, with a name made of letters and "-".
bool IsPerDroneKey(std::string_view key) {
  // Splitting at the last "_" turns "Speed_12" into "Speed" and "12". "A_B_3" fails because IsName
  // refuses "_", and "Speed_-1" fails on the minus sign.
  const size_t sep = key.rfind('_');
  return sep != std::string_view::npos && IsName(key.substr(0, sep)) && IsDigits(key.substr(sep + 1));
}

struct SectionRule {
  std::string_view name;
  bool written;  // in every file from the first save on
  bool (*accepts)(std::string_view key);
};

// A key that SaveManager starts to write must be added here too, or the next load rejects the
// whole file.
constexpr std::array kSections = {
    SectionRule{"Garage", true,
                [](std::string_view k) {
                  return OneOf(k, {"SelectedDrone", "UnlockedDrones"});
                }},
    SectionRule{"Economy", true,
                [](std::string_view k) {
                  return OneOf(k, {"Coins", "Diamonds", "Missions"});
                }},
    SectionRule{"Security", true,
                [](std::string_view k) {
                  return OneOf(k, {"C_Hash", "M_Hash", "L_Hash", "Hash"});
                }},
    SectionRule{
        "Progression", true,
        [](std::string_view k) {
          return OneOf(k, {"PlayerLevel", "MaxUnlocked", "CurrentLevel", "RankScore", "PendingPromotion"});
        }},
    // "ExtraDrone", and the upgrade levels: attribute + "_" + drone id.
    SectionRule{"Upgrades", true, [](std::string_view k) { return k == "ExtraDrone" || IsPerDroneKey(k); }},
    SectionRule{"Inventory", false,
                [](std::string_view k) {
                  return OneOf(k, {"FirstTimeAmmo", "TotalNitroSeconds", "OwnedShieldsCount",
                                   "ShieldDuration", "NormalMissileAmmo", "PremiumMissileAmmo"});
                }},
    // "Eq_" or "Unl_", a part category, "_" and a drone id.
    SectionRule{"Customization", false,
                [](std::string_view k) {
                  // The prefix has to come off first, since its own "_" would fail IsName:
                  // "Eq_Wing_2" is tested as "Wing_2".
                  for (std::string_view prefix : {std::string_view("Eq_"), std::string_view("Unl_")})
                    if (k.starts_with(prefix)) return IsPerDroneKey(k.substr(prefix.size()));
                  return false;
                }},
    SectionRule{"Profile", false, [](std::string_view k) { return k == "CommanderName"; }},
};

}  // namespace

std::string CheckSaveLayout(const TextDbSecure::TextDb& db) {
  for (const auto& [name, section] : db.data()) {
    // The binding is named again for the lambda: capturing a structured binding is beyond the web
    // build's compiler.
    const auto& sectionName = name;
    const auto rule = std::find_if(kSections.begin(), kSections.end(),
                                   [&](const SectionRule& r) { return r.name == sectionName; });
    if (rule == kSections.end()) return "it holds a section [" + name + "] this game never writes";
    for (const auto& [key, value] : section)
      if (!rule->accepts(key))
        return "its section [" + name + "] holds a key '" + key + "' this game never writes";
  }
  // The loop above sees only sections that are present, so an empty database gets this far and is
  // reported as lacking "Garage".
  for (const SectionRule& rule : kSections)
    if (rule.written && !db.data().Find(rule.name))
      return "it lacks the section [" + std::string(rule.name) + "]";
  return "";
}

}  // namespace game
