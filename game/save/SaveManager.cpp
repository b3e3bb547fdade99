#include "game/save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/render/QualitySettings.h"
#include "game/feedback/AudioManager.h"
#include "game/save/SaveEvents.h"
#include "game/save/SaveFileLayout.h"

namespace game {

namespace {

// Balances never wrap around: a huge reward must not turn into a debt.
int32_t AddSaturated(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t SubtractSaturated(int32_t a, int32_t b) {
  const int64_t difference = static_cast<int64_t>(a) - b;
  return static_cast<int32_t>(std::clamp<int64_t>(difference, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// True when one of the ","-separated elements of list is exactly the decimal text of value.
bool ListContains(std::string_view list, int32_t value) {
  const std::string wanted = std::to_string(value);
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    const std::string_view element =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (element == wanted) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

// Counts of the player's inventory, read and spent by the mission and the shop.
constexpr std::string_view kInventorySection = "Inventory";
constexpr std::string_view kInventoryCounts[] = {"TotalNitroSeconds", "NormalMissileAmmo",
                                                 "PremiumMissileAmmo", "OwnedShieldsCount", "ShieldDuration"};

// Builds names such as "Eq_Wing_3" from "Eq_", "Wing" and 3. These names are part of the save
// format: another separator or order would orphan the values already stored. The 12 reserved
// characters cover the underscore and the longest int32_t, which takes 11 with its sign.
std::string Key(std::string_view prefix, std::string_view middle, int32_t id) {
  std::string key;
  key.reserve(prefix.size() + middle.size() + 12);
  key += prefix;
  key += middle;
  key += '_';
  key += std::to_string(id);
  return key;
}

}  // namespace

// The masks are scene data but tie into existing saves: with a changed mask, a nonzero value
// stored under the old one fails its check on load and is reset to 0.
void SaveManager::Reflect(engine::TypeBuilder<SaveManager>& t) {
  t.Field("rankTitles", &SaveManager::rankTitles)
      .Field("rankMilestones", &SaveManager::rankMilestones)
      .Field("savePassword", &SaveManager::savePassword)
      .Field("coinsHashMask", &SaveManager::coinsHashMask)
      .Field("missionsHashMask", &SaveManager::missionsHashMask)
      .Field("levelHashMask", &SaveManager::levelHashMask);
}

// ---- lifecycle -----------------------------------------------------------------------------------

void SaveManager::Awake() {
  // Every copy asks for the frame pacing the game is tuned for, even one about to remove itself.
  if (auto* quality = engine().GetSystem<engine::QualitySettings>()) {
    quality->vSyncCount = 0;
    quality->targetFrameRate = 60;
  }
  // A duplicate stops here with isPrimary_ false and no db; the other lifecycle methods test one
  // or the other and do nothing for it.
  if (!ClaimInstance(/*keepAcrossScenes=*/true)) return;
  isPrimary_ = true;
  if (savePassword.empty())
    engine::Log::Warn("SaveManager has no savePassword: the save file is written without its digest");
  InitializeDatabase();
  engine().AddStateWriter("save", [this](engine::JsonWriter& w) { WriteState(w); });
  // A scene load is where the game reloads after every mission; whatever follows must find the
  // file as the last save left it.
  sceneUnloadingListener_ =
      engine().scenes().AddSceneUnloadingListener([this](const std::string&) { FlushSaves(); });
}

// This object outlives scene changes but the labels do not, so they are filled again after every
// load. A listener id of 0 means none is registered, which keeps a repeated enable from adding a
// second one.
void SaveManager::OnEnable() {
  if (!isPrimary_ || sceneLoadedListener_) return;
  sceneLoadedListener_ =
      engine().scenes().AddSceneLoadedListener([this](const std::string&) { UpdateStaticUI(); });
}

void SaveManager::OnDisable() {
  if (!sceneLoadedListener_) return;
  engine().scenes().RemoveSceneListener(sceneLoadedListener_);
  sceneLoadedListener_ = 0;
}

// Flushes what has been submitted but does not collect the fields again. The unloading listener is
// removed here and not in OnDisable, so saves are still flushed at scene changes while the
// component is disabled.
void SaveManager::OnDestroy() {
  if (!isPrimary_) return;
  isPrimary_ = false;
  FlushSaves();
  engine().RemoveStateWriter("save");
  engine().scenes().RemoveSceneListener(sceneUnloadingListener_);
  sceneUnloadingListener_ = 0;
}

void SaveManager::OnApplicationPause(bool paused) {
  if (!paused || !db) return;
  // Collects the fields first, so that a value assigned without a save of its own gets into the
  // file too.
  SaveAllData();
  FlushSaves();
}

void SaveManager::OnApplicationQuit() {
  if (!db) return;
  SaveAllData();
  FlushSaves();
}

// ---- loading ---------------------------------------------------------------------------------------

void SaveManager::InitializeDatabase() {
  const std::filesystem::path path = engine::DataFolder::Get() / kFileName;
  db = std::make_unique<TextDb>(path, savePassword);
  std::string result = db->Load();
  if (result.empty()) {
    result = CheckSaveLayout(*db);
    if (!result.empty()) db->Clear();
  }
  if (!result.empty()) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found)
      KeepRejectedFile(path, "rejected (" + result + "); starting a fresh save");
    ResetToFresh();
    SaveAllData();
    displayCoins = static_cast<float>(coins);
    return;
  }
  // The integrity fields are outside the digest. A value that fails its check is reset alone, as
  // the file's other values still hold; the file as it was is kept first, with one warning for all.
  const bool coinsFailed = GuardFails("Economy", "Coins", "C_Hash", coinsHashMask);
  const bool missionsFailed = GuardFails("Economy", "Missions", "M_Hash", missionsHashMask);
  const bool levelFailed = GuardFails("Progression", "MaxUnlocked", "L_Hash", levelHashMask);
  const bool guardFailed = coinsFailed || missionsFailed || levelFailed;
  if (guardFailed) {
    std::string failed;
    for (auto [bad, what] :
         {std::pair{coinsFailed, "the coin balance"}, std::pair{missionsFailed, "the missions count"},
          std::pair{levelFailed, "the unlocked level"}})
      if (bad) failed += std::string(failed.empty() ? "" : ", ") + what;
    KeepRejectedFile(path, "failed the check of " + failed + ", which starts again from 0");
    if (coinsFailed) SetInt("Economy", "Coins", 0);
    if (missionsFailed) SetInt("Economy", "Missions", 0);
    if (levelFailed) SetInt("Progression", "MaxUnlocked", 0);
  }
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  selectedDroneID = ReadBounded("Garage", "SelectedDrone", 0, 0, kMax);
  unlockedDrones = GetString("Garage", "UnlockedDrones", "0");
  // Operations on the balances saturate, so no play makes them negative: a negative one in the
  // file is not the player's.
  coins = ReadBounded("Economy", "Coins", 0, 0, kMax);
  diamonds = ReadBounded("Economy", "Diamonds", 0, 0, kMax);
  playerLevel = ReadBounded("Progression", "PlayerLevel", 1, 1, kMax);
  missionsCompleted = ReadBounded("Economy", "Missions", 0, 0, kMax);
  maxUnlockedLevel = ReadBounded("Progression", "MaxUnlocked", 0, 0, MAX_LEVEL_INDEX);
  currentPlayingLevel = ReadBounded("Progression", "CurrentLevel", 0, 0, MAX_LEVEL_INDEX);
  rankScore = ReadBounded("Progression", "RankScore", 0, 0, kMax);
  hasExtraDronePerk = GetInt("Upgrades", "ExtraDrone", 0) == 1;
  pendingPromotionRank = GetInt("Progression", "PendingPromotion", -1);
  if (pendingPromotionRank < -1 || pendingPromotionRank >= static_cast<int32_t>(rankMilestones.size())) {
    engine::Log::Warn("save file: PendingPromotion ", pendingPromotionRank,
                      " names no rank; none is pending");
    pendingPromotionRank = -1;
  }
  for (std::string_view key : kInventoryCounts) BoundInDb(kInventorySection, key, 0, MAX_INVENTORY_COUNT);
  displayCoins = static_cast<float>(coins);
  // The file was moved aside: what still holds is written at once, not at the next save.
  if (guardFailed) SaveAllData();
}

bool SaveManager::GuardFails(std::string_view section, std::string_view key, std::string_view guardKey,
                             int32_t mask) const {
  const int32_t value = GetInt(section, key, 0);
  return value != 0 && GetInt("Security", guardKey, 0) != (value ^ mask);
}

void SaveManager::KeepRejectedFile(const std::filesystem::path& path, const std::string& why) {
  // The file is kept beside the next one, under a name of its own (earlier rejected files keep
  // theirs), so that a wrongly rejected save can still be recovered by hand. Nothing may be written
  // over it: when it cannot be moved, the run plays without saving.
  if (auto kept = engine::MoveAside(path, ".rejected")) {
    engine::Log::Warn("save file ", path.string(), " ", why, "; the old file is kept as ",
                      kept->filename().string());
  } else {
    writesBlocked_ = true;
    engine::Log::Error(
        "save file ", path.string(), " ", why,
        ", and it cannot be moved aside; playing without saving, so that the old file stays as it is");
  }
}

// Corrects only the returned value. The db keeps the number outside the range until the field is
// next saved.
int32_t SaveManager::ReadBounded(std::string_view section, std::string_view key, int32_t defaultVal,
                                 int32_t lo, int32_t hi) const {
  const int32_t value = GetInt(section, key, defaultVal);
  if (value >= lo && value <= hi) return value;
  const int32_t bounded = std::clamp(value, lo, hi);
  engine::Log::Warn("save file: ", key, " ", value, " is outside ", lo, "..", hi, "; using ", bounded);
  return bounded;
}

void SaveManager::BoundInDb(std::string_view section, std::string_view key, int32_t lo, int32_t hi) {
  if (!db || !db->FindValue(section, key)) return;
  const int32_t bounded = ReadBounded(section, key, lo, lo, hi);
  if (bounded != GetInt(section, key, lo)) SetInt(section, key, bounded);
}

void SaveManager::ResetToFresh() {
  selectedDroneID = 0;
  unlockedDrones = "0";
  coins = 0;
  diamonds = 0;
  missionsCompleted = 0;
  playerLevel = 1;
  maxUnlockedLevel = 0;
  currentPlayingLevel = 0;
  rankScore = 0;
  hasExtraDronePerk = false;
  pendingPromotionRank = -1;
}

// ---- storage -----------------------------------------------------------------------------------------

void SaveManager::SetInt(std::string_view section, std::string_view key, int32_t value) {
  if (db) db->SetValue(section, key, std::to_string(value));
}

int32_t SaveManager::GetInt(std::string_view section, std::string_view key, int32_t defaultVal) const {
  return db ? db->GetValueInt(section, key, defaultVal) : defaultVal;
}

void SaveManager::SetString(std::string_view section, std::string_view key, std::string_view value) {
  if (db) db->SetValue(section, key, value);
}

std::string SaveManager::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultVal) const {
  return db ? db->GetValue(section, key, defaultVal) : std::string(defaultVal);
}

// Serializes the db as it is at this moment, so anything set later needs another call.
void SaveManager::SaveDb() {
  if (!db || writesBlocked_) return;
  writer_.Submit(db->fileName(), db->Serialize());
}

void SaveManager::SaveAllData() {
  if (!db) return;
  // This order fixes the order of the sections of a fresh file.
  SetInt("Garage", "SelectedDrone", selectedDroneID);
  SetString("Garage", "UnlockedDrones", unlockedDrones);
  SetInt("Economy", "Coins", coins);
  // Each check value goes in together with its number, here and in AddCoins. Writing one without
  // the other would make the next load reset the value to 0.
  SetInt("Security", "C_Hash", coins ^ coinsHashMask);
  SetInt("Economy", "Diamonds", diamonds);
  SetInt("Economy", "Missions", missionsCompleted);
  SetInt("Security", "M_Hash", missionsCompleted ^ missionsHashMask);
  SetInt("Progression", "PlayerLevel", playerLevel);
  SetInt("Progression", "MaxUnlocked", maxUnlockedLevel);
  SetInt("Security", "L_Hash", maxUnlockedLevel ^ levelHashMask);
  SetInt("Progression", "CurrentLevel", currentPlayingLevel);
  SetInt("Progression", "RankScore", rankScore);
  SetString("Upgrades", "ExtraDrone", hasExtraDronePerk ? "1" : "0");
  SetInt("Progression", "PendingPromotion", pendingPromotionRank);
  SaveDb();
}

bool SaveManager::FlushSaves() {
  const bool ok = writer_.Flush();
  Update();  // a save that failed at the end is known at once
  return ok;
}

void SaveManager::Update() {
  if (!isPrimary_) return;
  const bool failing = writer_.failing();
  if (failing == savesFailing_) return;
  savesFailing_ = failing;
  // Every save writes the whole of db, so the first one that succeeds again holds all that was
  // won meanwhile: nothing needs replaying, only the player needs to know.
  if (!failing) {
    notSavedNoticePending_ = false;
    engine::Log::Info("save file: saving works again");
    return;
  }
  engine::Log::Warn("save file: progress cannot be saved; every later save tries again");
  notSavedNoticePending_ = true;
  engine().events().Publish(ProgressNotSaved{});
}

bool SaveManager::TakeProgressNotSavedNotice() {
  const bool pending = notSavedNoticePending_;
  notSavedNoticePending_ = false;
  return pending;
}

// ---- money ---------------------------------------------------------------------------------------------

void SaveManager::AddCoins(int32_t amount) {
  coins = AddSaturated(coins, amount);
  SetInt("Economy", "Coins", coins);
  SetInt("Security", "C_Hash", coins ^ coinsHashMask);
  SaveDb();
  UpdateStaticUI();
}

// A balance that is too small changes nothing and returns false; spending exactly everything is
// allowed.
bool SaveManager::SpendCoins(int32_t amount) {
  if (coins < amount) return false;
  coins = SubtractSaturated(coins, amount);
  SaveAllData();
  // The previous countdown is stopped first, since two running at once would both move
  // displayCoins. While the component is inactive no animation starts, but the balance is already
  // spent and saved.
  StopRoutine(animateCoins_);
  if (isActiveAndEnabled()) animateCoins_ = StartRoutine(AnimateCoins());
  return true;
}

void SaveManager::AddDiamonds(int32_t amount) {
  diamonds = AddSaturated(diamonds, amount);
  SaveAllData();
  UpdateStaticUI();
}

bool SaveManager::SpendDiamonds(int32_t amount) {
  if (diamonds < amount) return false;
  diamonds = SubtractSaturated(diamonds, amount);
  SaveAllData();
  UpdateStaticUI();
  return true;
}

// ---- drones, upgrades, parts -------------------------------------------------------------------------

bool SaveManager::IsDroneUnlocked(int32_t id) const { return ListContains(unlockedDrones, id); }

// Appends to the list, so "0" becomes "0,3" for drone 3. The early return keeps ids from appearing
// twice.
void SaveManager::UnlockDrone(int32_t id) {
  if (IsDroneUnlocked(id)) return;
  unlockedDrones += ',';
  unlockedDrones += std::to_string(id);
  SaveAllData();
}

// A drone never upgraded is at level 1, and a stored level outside 1 to MAX_UPGRADE_LEVEL is
// pulled back into that range.
int32_t SaveManager::GetUpgradeLevel(int32_t droneID, std::string_view attr) const {
  return std::clamp(GetInt("Upgrades", Key("", attr, droneID), 1), 1, MAX_UPGRADE_LEVEL);
}

// Counts from the clamped level, so repeated calls at the maximum store at most one above it,
// which GetUpgradeLevel reads as the maximum.
void SaveManager::UpgradeAttribute(int32_t droneID, std::string_view attr) {
  SetInt("Upgrades", Key("", attr, droneID), AddSaturated(GetUpgradeLevel(droneID, attr), 1));
  SaveDb();
}

int32_t SaveManager::GetEquippedPart(int32_t droneID, std::string_view category) const {
  return std::max(GetInt("Customization", Key("Eq_", category, droneID), 0), 0);
}

void SaveManager::SetEquippedPart(int32_t droneID, std::string_view category, int32_t index) {
  SetInt("Customization", Key("Eq_", category, droneID), index);
  SaveDb();
}

// Part 0 is the one every drone has, in each category, whatever the stored list says.
bool SaveManager::IsPartUnlocked(int32_t droneID, std::string_view category, int32_t index) const {
  if (index == 0) return true;
  return ListContains(GetString("Customization", Key("Unl_", category, droneID), "0"), index);
}

void SaveManager::UnlockPart(int32_t droneID, std::string_view category, int32_t index) {
  if (IsPartUnlocked(droneID, category, index)) return;
  const std::string key = Key("Unl_", category, droneID);
  // The default "0" starts the list at the first unlock: part 4 gives "0,4".
  SetString("Customization", key, GetString("Customization", key, "0") + "," + std::to_string(index));
  SaveDb();
}

// ---- progress and rank -------------------------------------------------------------------------------

void SaveManager::MissionWon() {
  const int32_t rankBefore = GetRankIndex();
  AddCoins(100);
  missionsCompleted = AddSaturated(missionsCompleted, 1);
  playerLevel = missionsCompleted / 3 + 1;
  // Winning the newest level unlocks and selects the next; winning an old one only moves on.
  if (currentPlayingLevel >= maxUnlockedLevel)
    maxUnlockedLevel = std::min(AddSaturated(currentPlayingLevel, 1), MAX_LEVEL_INDEX);
  currentPlayingLevel = std::min(AddSaturated(currentPlayingLevel, 1), maxUnlockedLevel);
  if (missionsCompleted % 2 == 0) diamonds = AddSaturated(diamonds, 1);
  const int32_t rankAfter = GetRankIndex();
  if (rankAfter > rankBefore) {
    pendingPromotionRank = rankAfter;
    SetInt("Progression", "PendingPromotion", pendingPromotionRank);
  }
  SaveAllData();
  engine().events().Publish(MissionWonSaved{missionsCompleted, currentPlayingLevel, rankBefore, rankAfter});
  if (rankAfter > rankBefore) engine().events().Publish(RankReached{rankAfter});
}

void SaveManager::AddRankScore(int32_t amount) {
  rankScore = AddSaturated(rankScore, amount);
  SetInt("Progression", "RankScore", rankScore);
  SaveDb();
  CheckRankPromotion();
  UpdateStaticUI();
}

// At level 3 a score of 299 gives 2 and nothing happens, while 300 gives 3 and raises the level to
// 4. The level is computed from the score, so a large gain can skip several levels at once, with a
// single sound.
void SaveManager::CheckRankPromotion() {
  if (rankScore / 100 < playerLevel) return;
  playerLevel = rankScore / 100 + 1;
  if (auto* audio = AudioManager::Instance()) audio->PlaySound(audio->buySuccessSound);
}

// Searches from the last milestone down and takes the first one reached, which requires the list
// to be in ascending order. With 0, 5, 15 and seven missions the result is 1. An empty list, or a
// count below every milestone, gives 0.
int32_t SaveManager::GetRankIndex() const {
  for (size_t i = rankMilestones.size(); i-- > 0;)
    if (missionsCompleted >= rankMilestones[i]) return static_cast<int32_t>(i);
  return 0;
}

// There may be fewer titles than milestones; a rank without one gives an empty string.
std::string SaveManager::GetRankTitle() const {
  const int32_t rank = GetRankIndex();
  return rank >= 0 && static_cast<size_t>(rank) < rankTitles.size() ? rankTitles[static_cast<size_t>(rank)]
                                                                    : std::string();
}

void SaveManager::ClearPendingPromotion() {
  pendingPromotionRank = -1;
  SetInt("Progression", "PendingPromotion", -1);
  SaveDb();
}

void SaveManager::UpdateRankIconUI() {
  // The rank display of the top bar belongs to the energy and top-bar component, which listens.
  engine().events().Publish(RankDisplayChanged{playerLevel, GetRankIndex()});
}

// ---- labels ------------------------------------------------------------------------------------------

std::string SaveManager::ToPersianNumber(std::string_view input) {
  if (input.empty()) return std::string();
  size_t digits = 0;
  for (char c : input) digits += (c >= '0' && c <= '9');
  if (digits == 0) return std::string(input);
  // Each Persian digit (U+06F0..U+06F9) is two bytes, 0xDB 0xB0..0xB9, one byte more than ASCII.
  std::string out;
  // The exact final size: "12/10" has 5 characters, 4 of them digits, and becomes 9 bytes. The
  // loop writes by index and ends precisely there.
  out.resize(input.size() + digits);
  size_t o = 0;
  for (char c : input) {
    if (c >= '0' && c <= '9') {
      out[o++] = static_cast<char>(0xDB);
      out[o++] = static_cast<char>(0xB0 + (c - '0'));
    } else {
      out[o++] = c;
    }
  }
  return out;
}

void SaveManager::UpdateStaticUI() {
  // The top bar's counters listen: the save shows nothing itself.
  engine().events().Publish(CoinsChanged{coins, coins});
  engine().events().Publish(DiamondsChanged{diamonds});
  UpdateRankIconUI();
}

void SaveManager::ShowCoinsCounter(int64_t value) {
  if (value == shownCoins_) return;  // the counter already shows it: no text rebuilt this frame
  shownCoins_ = value;
  // A balance near the top of the range may round one past it in the float counter.
  const int64_t shown =
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  engine().events().Publish(CoinsChanged{coins, static_cast<int32_t>(shown)});
}

engine::Routine SaveManager::AnimateCoins() {
  shownCoins_ = std::numeric_limits<int64_t>::min();
  for (;;) {
    const float target = static_cast<float>(coins);
    if (std::abs(displayCoins - target) <= 0.1f) {
      displayCoins = target;
      UpdateStaticUI();
      co_return;
    }
    // Real time: the counter is part of the UI, which keeps moving while the game is frozen.
    displayCoins += (target - displayCoins) * std::clamp(time().unscaledDeltaTime * 5.0f, 0.0f, 1.0f);
    ShowCoinsCounter(static_cast<int64_t>(std::nearbyint(displayCoins)));
    co_await engine::NextFrame();
  }
}

// ---- state dump ----------------------------------------------------------------------------------------

void SaveManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  w.Field("coins", coins);
  w.Field("diamonds", diamonds);
  w.Field("missionsCompleted", missionsCompleted);
  w.Field("playerLevel", playerLevel);
  w.Field("maxUnlockedLevel", maxUnlockedLevel);
  w.Field("currentPlayingLevel", currentPlayingLevel);
  w.Field("rankIndex", GetRankIndex());
  w.Field("pendingPromotionRank", pendingPromotionRank);
  w.Field("selectedDroneID", selectedDroneID);
  w.Field("unlockedDrones", unlockedDrones);
  w.EndObject();
}

}  // namespace game
