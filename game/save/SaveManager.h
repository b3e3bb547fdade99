#pragma once
// The one keeper of the player's persistent state: money, owned and chosen drone models, level
// progress, wins and rank, per-model upgrades and parts, and any further value another part of
// the game stores through it. Everything goes to "PlayerData.dat" in the data folder. Kept across
// scene loads; a copy in a later scene removes itself.
//
// Saves never stall a frame: the file's text is built at once (so memory and the digest are
// settled when a call returns) and written by a background writer, which is flushed when the app
// pauses or quits and before a scene load.
//
// It shows nothing itself: what changed (the balances, the rank display, a won mission, a rank
// reached) is announced on the engine's event channel (SaveEvents.h) for the screens above.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/save/SaveWriter.h"
#include "game/save/TextDb.h"

namespace game {

class SaveManager : public engine::Component, public engine::SingleInstance<SaveManager> {
 public:
  using TextDb = TextDbSecure::TextDb;
  static constexpr const char* kFileName = "PlayerData.dat";
  // The highest level index a save may hold: far beyond the levels that exist, low enough that
  // the level number shown (index + 1) and every sum made with it stay inside 32 bits.
  static constexpr int32_t MAX_LEVEL_INDEX = 9999;
  // Upgrade levels run from 1 to this.
  static constexpr int32_t MAX_UPGRADE_LEVEL = 6;
  // The most of one inventory item (nitro seconds, missiles, shields) a save may hold: more than a
  // player can buy, with room left so that a purchase added to it stays inside 32 bits.
  static constexpr int32_t MAX_INVENTORY_COUNT = 1'000'000'000;

  // ---- settings (scene data) ------------------------------------------------------------------
  // Title of each rank, stored already shaped (shown as is). Parallel to rankMilestones.
  std::vector<std::string> rankTitles = {
      "\uFE8F\uFE8E\uFBFF\uFE98\uFEB8\uFB58", "\uFEAF\uFE8E\uFE92\uFEE7\uFE8E\uFE9F",
      "\uFEAD\uFE8D\uFEEE\uFE98\uFEB3\uFE8D", "\uFEE5\uFE8D\uFEEE\uFEAE\uFEB3",
      "\uFEA9\uFEAE\uFB94\uFEAE\uFEB3",       "\uFEEA\uFEE8\uFB95\uFEAE\uFEB3",
      "\uFEDD\uFE8D\uFEAE\uFEE8\uFE9F"};
  // Missions won needed for each rank, rising.
  std::vector<int32_t> rankMilestones = {0, 3, 10, 24, 45, 75, 120};
  // The secret mixed into the file's digest, and the masks of the three integrity fields. They
  // come from scene data so that no secret sits in the source; files written with other values
  // are reset. Never logged.
  std::string savePassword;
  int32_t coinsHashMask = 0;
  int32_t missionsHashMask = 0;
  int32_t levelHashMask = 0;

  // ---- state (not scene data) -----------------------------------------------------------------
  std::unique_ptr<TextDb> db;
  int32_t selectedDroneID = 0;
  // Owned drone model ids, decimal, joined by ",", in order of unlocking.
  std::string unlockedDrones = "0";
  int32_t coins = 0;
  int32_t diamonds = 0;
  int32_t missionsCompleted = 0;
  int32_t playerLevel = 1;
  int32_t maxUnlockedLevel = 0;     // zero-based level index
  int32_t currentPlayingLevel = 0;  // zero-based level index
  int32_t rankScore = 0;
  bool hasExtraDronePerk = false;
  float displayCoins = 0;             // what the animated coin counter shows now
  int32_t pendingPromotionRank = -1;  // -1: no ceremony waiting

  static void Reflect(engine::TypeBuilder<SaveManager>& t);

  // ---- storage for any part of the game (memory only until a save) ---------------------------
  void SetInt(std::string_view section, std::string_view key, int32_t value);
  int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultVal) const;
  void SetString(std::string_view section, std::string_view key, std::string_view value);
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultVal) const;
  // Writes what db holds; the fields are not copied into it.
  void SaveDb();
  // Copies every field into db, then writes it.
  void SaveAllData();
  // Waits for the background writes. True when the file holds the last saved content.
  bool FlushSaves();

  // ---- money ----------------------------------------------------------------------------------
  void AddCoins(int32_t amount);
  bool SpendCoins(int32_t amount);
  void AddDiamonds(int32_t amount);
  // A negative amount adds diamonds.
  bool SpendDiamonds(int32_t amount);

  // ---- drones, upgrades, parts ----------------------------------------------------------------
  bool IsDroneUnlocked(int32_t id) const;
  void UnlockDrone(int32_t id);
  int32_t GetUpgradeLevel(int32_t droneID, std::string_view attr) const;
  void UpgradeAttribute(int32_t droneID, std::string_view attr);
  int32_t GetEquippedPart(int32_t droneID, std::string_view category) const;
  void SetEquippedPart(int32_t droneID, std::string_view category, int32_t index);
  bool IsPartUnlocked(int32_t droneID, std::string_view category, int32_t index) const;
  void UnlockPart(int32_t droneID, std::string_view category, int32_t index);

  // ---- progress and rank ----------------------------------------------------------------------
  // Once per won mission: the win bonus, the level advance, a diamond every second win, and a
  // promotion ceremony queued when the wins reach a new rank.
  void MissionWon();
  void AddRankScore(int32_t amount);
  int32_t GetRankIndex() const;
  std::string GetRankTitle() const;
  void ClearPendingPromotion();
  // Announces the rank display's values (RankDisplayChanged) to whoever shows them.
  void UpdateRankIconUI();

  // ASCII digits to Persian digits; nothing else changes.
  static std::string ToPersianNumber(std::string_view input);

  // ---- lifecycle ------------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Watches the writes: the frame a save first fails, the player is told once (ProgressNotSaved).
  void Update() override;

  // True once per stretch of failing saves, to the first caller: the one that shows the notice.
  bool TakeProgressNotSavedNotice();
  bool savesFailing() const { return savesFailing_; }

 private:
  void InitializeDatabase();
  // The file's integer clamped to [lo, hi]; a value outside is reported once and replaced.
  int32_t ReadBounded(std::string_view section, std::string_view key, int32_t defaultVal, int32_t lo,
                      int32_t hi) const;
  // The same bound, for a value that others read from db: the file's value is replaced there.
  void BoundInDb(std::string_view section, std::string_view key, int32_t lo, int32_t hi);
  void ResetToFresh();
  // True when the guarded value is not 0 and its integrity field does not match it.
  bool GuardFails(std::string_view section, std::string_view key, std::string_view guardKey,
                  int32_t mask) const;
  // Moves the save file aside before anything replaces it, saying why; blocks every write when it
  // cannot be moved.
  void KeepRejectedFile(const std::filesystem::path& path, const std::string& why);
  void CheckRankPromotion();
  void UpdateStaticUI();
  // Announces a step of the counting animation (see CoinsChanged).
  void ShowCoinsCounter(int64_t value);
  engine::Routine AnimateCoins();
  void WriteState(engine::JsonWriter& w) const;

  SaveWriter writer_;
  engine::RoutineHandle animateCoins_;
  int sceneLoadedListener_ = 0;
  int sceneUnloadingListener_ = 0;
  bool isPrimary_ = false;  // this copy claimed the instance
  // A rejected file that could not be moved aside is never overwritten: nothing is written.
  bool writesBlocked_ = false;
  int64_t shownCoins_ = INT64_MIN;  // last value the animation announced for the coin counter
  bool savesFailing_ = false;
  bool notSavedNoticePending_ = false;
};

}  // namespace game
