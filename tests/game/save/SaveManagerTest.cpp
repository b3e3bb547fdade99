/*
 * Runs the save manager through whole app lives: a test starts an engine, changes the save, starts
 * another engine on the same data folder and checks what was loaded, announced or written. In the
 * fixture, Start builds the engine and its scenes, FileText flushes and reads the file, and
 * EditLine alters one line between runs. A TextDb with the same password acts as a separate reader
 * of the file. Order matters: a pending write must land, or the engine be gone, before a test
 * edits or clears the folder. Later tests feed in damaged files and block writing altogether.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/EventChannel.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "game/save/SaveEvents.h"
#include "game/save/SaveManager.h"
#include "support/TestEngine.h"

namespace {

using game::SaveManager;
using game::TextDbSecure::TextDb;

// Goes into the scene data and into each TextDb that checks or signs a file. The two must agree,
// because the digest is taken over the content followed by this password and the file name. Tests
// also search the log and the state dump for it, so it has to be a text that turns up nowhere
// else.
constexpr const char* kManagerPassword = "Test#Save!Password-0023";

// extraFields lands directly under the component's own fields, so each of its lines needs eight
// spaces of indent and a line break at the end. The marker becomes a second, empty object whose
// presence tells which scene is loaded.
std::string SceneWithSaveManager(const std::string& extraFields, const std::string& marker) {
  return std::string("objects:\n  - name: SaveManager\n    components:\n      - type: SaveManager\n") +
         "        savePassword: \"" + kManagerPassword + "\"\n" +
         "        coinsHashMask: 1111\n        missionsHashMask: 2222\n        levelHashMask: 3333\n" +
         extraFields + "  - name: " + marker + "\n";
}

// Each test gets its own data folder, and the engine inside it can be replaced several times to
// play successive runs of the app. References returned by Start die with their engine, which is
// why many tests keep the first run in a block of its own.
class SaveManagerTest : public ::testing::Test {
 protected:
  // Both must be in place before Start: the scene names its components by these registered types,
  // and the manager looks for its file in the data folder while the scene loads.
  void SetUp() override {
    engine::RegisterComponent<SaveManager>("SaveManager");
    engine::RegisterComponent<engine::Text>("Text");
    engine::DataFolder::Set(data.path());
  }
  // The engine goes first, while the data folder is still set, so that a last save has its proper
  // place to land.
  void TearDown() override {
    engine_.reset();
    engine::DataFolder::Set({});
  }

  // A fresh engine (a new run of the app) whose first scene holds the save manager.
  SaveManager& Start(const std::string& extraFields = "") {
    // The old run ends before the new one begins, so two managers never share the file and the
    // last write of the old run is there for the new one to read.
    engine_.reset();
    engine_ = std::make_unique<test::TestEngine>();
    // Added before the scene loads, so the settings exist by the time the manager in that scene
    // asks for its frame rate.
    quality_ = e()->AddSystem(std::make_unique<engine::QualitySettings>());
    engine_->assets().Write("scenes/scenes.yaml", "scenes: [Main, Other]\n");
    engine_->assets().Write("scenes/Main.yaml", SceneWithSaveManager(extraFields, "Thing"));
    engine_->assets().Write("scenes/Other.yaml", SceneWithSaveManager("", "OtherThing"));
    e()->scenes().LoadSceneList();
    e()->scenes().LoadSceneNow("Main");
    SaveManager* save = SaveManager::Instance();
    EXPECT_NE(save, nullptr);
    return *save;
  }
  // e() gives the test wrapper, whose Frames steps time; e()-> goes on through the wrapper to the
  // engine itself.
  test::TestEngine& e() { return *engine_; }
  std::string Label(const char* name) {
    engine::GameObject* go = e()->Find(name);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no label>";
  }
  // Flushes first when a manager is alive, since a save may still be on its way to disk. Tests
  // that must prove the game itself finished the write read the file directly instead, because
  // this flush would hide a missing one.
  std::string FileText() {
    if (SaveManager::Instance()) SaveManager::Instance()->FlushSaves();
    return engine::ReadTextFile(file).value_or("<missing>");
  }
  // Rewrites one "key=value" line of the save file by hand.
  void EditLine(const std::string& key, const std::string& value) {
    // The flush inside FileText matters here: a write still pending would otherwise land on top of
    // the edit.
    const std::string text = FileText();
    // The leading line break ties the match to a whole key, so "Hash" does not also hit "C_Hash".
    // The new value passes through the regex replacement format, where a dollar sign has a meaning
    // of its own.
    const std::string edited =
        std::regex_replace(text, std::regex("\n" + key + "=[^\n]*"), "\n" + key + "=" + value);
    // Stops an edit that changed nothing, either because the key is not in the file or because it
    // already had this value; the test would then check an undamaged save.
    ASSERT_NE(edited, text);
    data.Write(SaveManager::kFileName, edited);
  }

  // Declared first because file is built from its path, and because members are destroyed in
  // reverse order: the folder outlives the engine that writes into it.
  test::TempDir data;
  std::filesystem::path file = data.path() / SaveManager::kFileName;
  std::unique_ptr<test::TestEngine> engine_;
  // Owned by the engine, so it is valid until the next Start or the end of the test.
  engine::QualitySettings* quality_ = nullptr;
};

TEST_F(SaveManagerTest, FirstStartWritesTheFreshFileInOrder) {
  SaveManager& save = Start();
  ASSERT_TRUE(save.db);
  // The digest input is every key=value pair in file order, run together with no separators.
  // Section names and the whole Security section are left out, so damage there has to be caught by
  // other checks.
  const std::string input =
      "SelectedDrone=0UnlockedDrones=0Coins=0Diamonds=0Missions=0PlayerLevel=1MaxUnlocked=0CurrentLevel=0"
      "RankScore=0PendingPromotion=-1ExtraDrone=0";
  EXPECT_EQ(save.db->BuildHashInput(), input);
  // Rebuilds the digest by hand from the three parts in their exact order: content, password, file
  // name. A change to any part or to the order makes existing saves fail to load.
  const std::string hash = TextDb::hash256(input + kManagerPassword + "PlayerData.dat");
  EXPECT_EQ(
      FileText(),
      "[Garage]\nSelectedDrone=0\nUnlockedDrones=0\n\n"
      "[Economy]\nCoins=0\nDiamonds=0\nMissions=0\n\n"
      "[Security]\nC_Hash=1111\nM_Hash=2222\nL_Hash=3333\nHash=" +
          hash +
          "\n\n"
          "[Progression]\nPlayerLevel=1\nMaxUnlocked=0\nCurrentLevel=0\nRankScore=0\nPendingPromotion=-1\n\n"
          "[Upgrades]\nExtraDrone=0\n\n");
  // Reads the file back through a separate TextDb, so the check does not depend on the manager's
  // own idea of what it wrote.
  TextDb check(file, kManagerPassword);
  EXPECT_EQ(check.Load(), "");
}

TEST_F(SaveManagerTest, AsksForSixtyFramesWithoutVerticalSync) {
  Start();
  EXPECT_EQ(quality_->vSyncCount, 0);
  EXPECT_EQ(quality_->targetFrameRate, 60);
}

TEST_F(SaveManagerTest, NextStartLoadsEveryField) {
  {
    SaveManager& save = Start();
    save.selectedDroneID = 2;
    save.unlockedDrones = "0,2";
    save.coins = 450;
    save.diamonds = 12;
    save.missionsCompleted = 11;
    save.playerLevel = 4;
    save.maxUnlockedLevel = 9;
    save.currentPlayingLevel = 6;
    save.rankScore = 330;
    save.hasExtraDronePerk = true;
    save.pendingPromotionRank = 2;
    // This value has no field of its own in the manager; it lives in the store alone and must
    // still go out with SaveAllData.
    save.SetInt("Inventory", "TotalNitroSeconds", 10);
    save.SaveAllData();
  }
  SaveManager& save = Start();
  EXPECT_EQ(save.selectedDroneID, 2);
  EXPECT_EQ(save.unlockedDrones, "0,2");
  EXPECT_EQ(save.coins, 450);
  // The shown counter starts at the loaded balance, so a new run does not count up from zero.
  EXPECT_EQ(save.displayCoins, 450.0f);
  EXPECT_EQ(save.diamonds, 12);
  EXPECT_EQ(save.missionsCompleted, 11);
  EXPECT_EQ(save.playerLevel, 4);
  EXPECT_EQ(save.maxUnlockedLevel, 9);
  EXPECT_EQ(save.currentPlayingLevel, 6);
  EXPECT_EQ(save.rankScore, 330);
  EXPECT_TRUE(save.hasExtraDronePerk);
  EXPECT_EQ(save.pendingPromotionRank, 2);
  EXPECT_EQ(save.GetInt("Inventory", "TotalNitroSeconds", 0), 10);
}

TEST_F(SaveManagerTest, HandEditedFileStartsAfreshAndIsKeptAside) {
  {
    SaveManager& save = Start();
    save.AddDiamonds(7);
    save.UpgradeAttribute(0, "Engine");
  }
  // Diamonds is covered by the digest, so one altered number rejects the whole file: the upgrade,
  // which nobody touched, is back at level 1 below as well.
  EditLine("Diamonds", "9999");
  const std::string edited = engine::ReadTextFile(file).value();
  engine::LogCapture log;
  SaveManager& save = Start();
  EXPECT_EQ(save.diamonds, 0);
  EXPECT_EQ(save.GetUpgradeLevel(0, "Engine"), 1);
  EXPECT_TRUE(log.Contains("rejected"));
  // The warning about the rejected file must not carry the password into the log.
  EXPECT_FALSE(log.Contains(kManagerPassword));
  EXPECT_EQ(engine::ReadTextFile(data.path() / "PlayerData.dat.rejected").value_or(""), edited);
  // The fresh save that replaces the rejected file may still be pending, so it is flushed before a
  // second reader opens it.
  ASSERT_TRUE(save.FlushSaves());
  TextDb check(file, kManagerPassword);
  EXPECT_EQ(check.Load(), "");
  EXPECT_EQ(check.GetValue("Economy", "Diamonds", ""), "0");
}

// A file that passed its digest can still hold any 32-bit value: each is kept inside its meaning
// (level indices up to a bound, counts from 0, upgrade levels 1 to 6, inventory counts from 0 up to
// a bound), a balance below zero reads as zero, and nothing computed from them afterwards overflows.
TEST_F(SaveManagerTest, ValuesAtBothThirtyTwoBitLimitsStayInsideTheirMeaning) {
  // These two repeat the bounds the manager applies on loading. If a bound changes there, the
  // INT_MAX row below has to change with it.
  constexpr int32_t kLevelBound = 9999;               // the highest level index a save may hold
  constexpr int32_t kInventoryBound = 1'000'000'000;  // the most of one inventory item
  const char* const inventory[] = {"TotalNitroSeconds", "NormalMissileAmmo", "PremiumMissileAmmo",
                                   "OwnedShieldsCount", "ShieldDuration"};
  struct Expect {
    int32_t selected, coins, diamonds, missions, playerLevel, maxUnlocked, current, rankScore, pending,
        upgrade, equipped, inventory;
  };
  // One row for each limit. The pending rank reads as -1, none, in both, since neither limit is
  // the index of a rank. In the INT_MIN row the player level and the upgrade level come back as 1,
  // the lowest they go, while the others come back as 0.
  const std::pair<int32_t, Expect> cases[] = {
      {INT_MAX,
       {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, kLevelBound, kLevelBound, INT_MAX, -1, 6, INT_MAX,
        kInventoryBound}},
      {INT_MIN, {0, 0, 0, 0, 1, 0, 0, 0, -1, 1, 0, 0}},  // a balance below zero is no balance
  };
  for (const auto& [limit, want] : cases) {
    SCOPED_TRACE(limit);
    {
      SaveManager& save = Start();
      save.selectedDroneID = save.coins = save.diamonds = save.missionsCompleted = save.playerLevel =
          save.maxUnlockedLevel = save.currentPlayingLevel = save.rankScore = save.pendingPromotionRank =
              limit;
      save.SetInt("Upgrades", "Engine_0", limit);
      save.SetInt("Customization", "Eq_Wings_0", limit);
      for (const char* key : inventory) save.SetInt("Inventory", key, limit);
      // Written by the manager itself, so the file carries a valid digest and valid integrity
      // fields; what the next start corrects is the values alone.
      save.SaveAllData();
    }
    engine::LogCapture log;
    SaveManager& save = Start();
    // A value out of range is brought inside its bounds, and the file is not set aside for it.
    EXPECT_FALSE(log.Contains("rejected"));
    EXPECT_EQ(save.selectedDroneID, want.selected);
    EXPECT_EQ(save.coins, want.coins);
    EXPECT_EQ(save.diamonds, want.diamonds);
    EXPECT_EQ(save.missionsCompleted, want.missions);
    EXPECT_EQ(save.playerLevel, want.playerLevel);
    EXPECT_EQ(save.maxUnlockedLevel, want.maxUnlocked);
    EXPECT_EQ(save.currentPlayingLevel, want.current);
    EXPECT_EQ(save.rankScore, want.rankScore);
    EXPECT_EQ(save.pendingPromotionRank, want.pending);
    EXPECT_EQ(save.GetUpgradeLevel(0, "Engine"), want.upgrade);
    EXPECT_EQ(save.GetEquippedPart(0, "Wings"), want.equipped);
    for (const char* key : inventory) {
      SCOPED_TRACE(key);
      // The mission and the shop read these straight from the file's values.
      EXPECT_EQ(save.GetInt("Inventory", key, -1), want.inventory);
    }
    // What the game computes from them: the mission number, a win, money and rank at the limits.
    EXPECT_EQ(save.currentPlayingLevel + 1, want.current + 1);
    // At the upper limit the levels must stay at 9999 and the missions count must not wrap below
    // zero; at the lower limit the count goes from 0 to 1.
    save.MissionWon();
    EXPECT_LE(save.currentPlayingLevel, kLevelBound);
    EXPECT_LE(save.maxUnlockedLevel, kLevelBound);
    EXPECT_GE(save.missionsCompleted, 1);
    // Pushes the sums against both ends one after the other, including a negative price whose
    // opposite does not fit in 32 bits. At the upper limit the upgrade starts from 6 and must stay
    // there.
    save.AddCoins(INT_MAX);
    save.AddCoins(INT_MIN);
    save.SpendCoins(INT_MIN);
    save.AddDiamonds(INT_MIN);
    save.SpendDiamonds(INT_MAX);
    save.AddRankScore(INT_MAX);
    save.UpgradeAttribute(0, "Engine");
    EXPECT_LE(save.GetUpgradeLevel(0, "Engine"), 6);
    // The engine has to end before the file is removed; a last save would otherwise put it back
    // and the next limit would not begin from a fresh start.
    engine_.reset();
    std::filesystem::remove(file);
  }
}

TEST_F(SaveManagerTest, EveryRejectedFileIsKept) {
  // Two rejections in a row: the second must not overwrite the first.
  for (const char* damage : {"first damaged file", "second damaged file"}) {
    // No engine runs at this point, so the damaged text stays as written until Start reads it.
    data.Write(SaveManager::kFileName, damage);
    Start();
    ASSERT_TRUE(SaveManager::Instance()->FlushSaves());
    // Ends this run before the next round writes its damaged file, which a late save could
    // otherwise replace.
    engine_.reset();
  }
  // The first rejected file takes the plain name, the next one the same name with .1, so the older
  // copy keeps its content.
  EXPECT_EQ(engine::ReadTextFile(data.path() / "PlayerData.dat.rejected").value_or(""), "first damaged file");
  EXPECT_EQ(engine::ReadTextFile(data.path() / "PlayerData.dat.rejected.1").value_or(""),
            "second damaged file");
  TextDb check(file, kManagerPassword);
  EXPECT_EQ(check.Load(), "");
}

TEST_F(SaveManagerTest, ARejectedFileThatCannotBeKeptIsNeverOverwritten) {
  // The usual name is taken by a folder: the file goes under the next free name.
  std::filesystem::create_directories(data.path() / "PlayerData.dat.rejected");
  data.Write(SaveManager::kFileName, "damaged");
  {
    Start();
    ASSERT_TRUE(SaveManager::Instance()->FlushSaves());
  }
  EXPECT_EQ(engine::ReadTextFile(data.path() / "PlayerData.dat.rejected.1").value_or(""), "damaged");
  engine_.reset();
  // No name can be had at all: the fresh save is never written over the rejected file.
  const auto folder = data.path();
  struct Case {
    const char* what;
    std::function<void()> block, unblock;
    const char* reason;  // what setting the file aside met
  };
  // A vector rather than a fixed array, because the read-only case makes sense only for a user
  // whom folder permissions can stop.
  std::vector<Case> cases;
  if (::geteuid() != 0)  // root renames in a read-only folder
    cases.push_back({"the folder lets nothing be renamed in it",
                     [&] {
                       // Without write permission on the folder no entry in it can be renamed,
                       // while the files can still be read, so the manager meets the damaged text
                       // but cannot move it.
                       std::filesystem::permissions(
                           folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
                     },
                     [&] { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); },
                     "Permission denied"});
  // A rename never replaces a name that is taken, whoever runs it.
  cases.push_back({"every name it could have is taken",
                   [&] {
                     // Starts at 2 because the plain name is already a folder and .1 holds the
                     // file kept in the first half of this test. With the rest filled up to
                     // kMoveAsideNames, no free name is left.
                     for (int n = 2; n < engine::kMoveAsideNames; ++n)
                       std::filesystem::create_directory(folder /
                                                         ("PlayerData.dat.rejected." + std::to_string(n)));
                   },
                   [] {}, "every name for it is taken"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data.Write(SaveManager::kFileName, "damaged again");
    // The damaged file is written before the block, since a read-only folder may not accept a new
    // one.
    c.block();
    engine::LogCapture log;
    SaveManager& save = Start();
    c.unblock();  // the run goes on where it could write again, and still writes nothing
    save.AddCoins(50);
    save.FlushSaves();
    // Ends the run before the file is compared, so that a save made on the way out would show up
    // as well.
    engine_.reset();
    EXPECT_EQ(engine::ReadTextFile(file).value_or(""), "damaged again");
    EXPECT_TRUE(log.Contains("cannot be moved aside")) << log.text();
    EXPECT_TRUE(log.Contains(c.reason)) << log.text();
  }
}

TEST_F(SaveManagerTest, UnreadableFileStartsAfresh) {
  // A folder under the save's own name cannot be read as a file. It is moved aside whole, which
  // frees the name for the fresh save.
  std::filesystem::create_directories(file);
  engine::LogCapture log;
  SaveManager& save = Start();
  EXPECT_EQ(save.coins, 0);
  ASSERT_TRUE(save.FlushSaves());
  TextDb check(file, kManagerPassword);
  EXPECT_EQ(check.Load(), "");
  EXPECT_TRUE(std::filesystem::is_directory(data.path() / "PlayerData.dat.rejected"));
}

// The integrity fields sit outside the digest: a mismatch resets only the value it guards.
TEST_F(SaveManagerTest, IntegrityFieldMismatchResetsOnlyItsValue) {
  // The three numbers are what should be left after loading: in each row the value guarded by the
  // damaged field is 0 and the other two keep what was saved.
  struct Case {
    const char* field;
    int coins, missions, maxUnlocked;
  };
  for (const Case& c : {Case{"C_Hash", 0, 4, 3}, Case{"M_Hash", 50, 0, 3}, Case{"L_Hash", 50, 4, 0}}) {
    SCOPED_TRACE(c.field);
    {
      SaveManager& save = Start();
      // All three guarded values must be above zero, since a value of zero is not compared with
      // its field.
      save.coins = 50;
      save.missionsCompleted = 4;
      save.maxUnlockedLevel = 3;
      save.diamonds = 7;
      save.SaveAllData();
    }
    EditLine(c.field, "1");
    const std::string edited = engine::ReadTextFile(file).value();
    engine::LogCapture log;
    SaveManager& save = Start();
    // The file as it was is kept before anything is reset, with one warning.
    EXPECT_EQ(engine::ReadTextFile(data.path() / "PlayerData.dat.rejected").value_or(""), edited);
    // One warning covers both the copy and the reset; a second one would count as a failure here.
    EXPECT_EQ(log.warnings(), 1) << log.text();
    EXPECT_EQ(save.coins, c.coins);
    EXPECT_EQ(save.missionsCompleted, c.missions);
    EXPECT_EQ(save.maxUnlockedLevel, c.maxUnlocked);
    // Diamonds have no integrity field, so none of the three mismatches may touch them.
    EXPECT_EQ(save.diamonds, 7);
    EXPECT_EQ(save.GetInt("Economy", "Coins", -1), c.coins);
    EXPECT_EQ(save.GetInt("Economy", "Missions", -1), c.missions);
    EXPECT_EQ(save.GetInt("Progression", "MaxUnlocked", -1), c.maxUnlocked);
    // What still holds is on disk at once.
    ASSERT_TRUE(save.FlushSaves());
    TextDb check(file, kManagerPassword);
    ASSERT_EQ(check.Load(), "");
    EXPECT_EQ(check.GetValueInt("Economy", "Diamonds", -1), 7);
    EXPECT_EQ(check.GetValueInt("Economy", "Coins", -1), c.coins);
    engine_.reset();
    // Clears the kept copy too. If it stayed, the next case's copy would go under .1 and the
    // comparison above would read the wrong file.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
      std::filesystem::remove_all(entry);
  }
}

// A reset would turn the value into zero anyway, so with zero there is nothing to take away and no
// reason to set the file aside.
TEST_F(SaveManagerTest, ZeroValuesAreNeverCheckedAgainstTheirIntegrityField) {
  Start();
  EditLine("C_Hash", "5");
  EditLine("M_Hash", "5");
  SaveManager& save = Start();
  EXPECT_EQ(save.coins, 0);
  EXPECT_EQ(save.GetInt("Security", "C_Hash", 0), 5);  // left as it was: nothing was reset
}

TEST_F(SaveManagerTest, SpendingNeedsTheWholeAmount) {
  SaveManager& save = Start();
  save.AddCoins(120);
  EXPECT_FALSE(save.SpendCoins(121));
  EXPECT_EQ(save.coins, 120);
  // The price may equal the balance: 121 out of 120 is refused and changes nothing, 120 out of 120
  // leaves 0.
  EXPECT_TRUE(save.SpendCoins(120));
  EXPECT_EQ(save.coins, 0);

  save.AddDiamonds(3);
  EXPECT_FALSE(save.SpendDiamonds(4));
  EXPECT_TRUE(save.SpendDiamonds(-5));  // a negative price pays out
  EXPECT_EQ(save.diamonds, 8);
  EXPECT_TRUE(save.SpendDiamonds(8));
  EXPECT_EQ(save.diamonds, 0);

  TextDb check(file, kManagerPassword);
  // Called for its flush alone, so that the Load below reads the finished file.
  FileText();
  ASSERT_EQ(check.Load(), "");
  EXPECT_EQ(check.GetValue("Economy", "Coins", ""), "0");
  // With no coins the field equals coinsHashMask, 1111, just as in the fresh file; the spend has
  // therefore renewed the field along with the balance.
  EXPECT_EQ(check.GetValue("Security", "C_Hash", ""), "1111");
}

TEST_F(SaveManagerTest, BalancesSaturateInsteadOfWrapping) {
  SaveManager& save = Start();
  save.AddCoins(INT_MAX);
  save.AddCoins(INT_MAX);
  EXPECT_EQ(save.coins, INT_MAX);
  // Taking away INT_MIN from 0 would give 2147483648, one more than a 32-bit integer holds, so the
  // balance stops at INT_MAX.
  EXPECT_TRUE(save.SpendDiamonds(INT_MIN));
  EXPECT_EQ(save.diamonds, INT_MAX);
}

TEST_F(SaveManagerTest, AddCoinsStoresItAndItsIntegrityField) {
  SaveManager& save = Start();
  save.AddCoins(40);
  EXPECT_EQ(save.displayCoins, 0.0f);  // only the animation moves the shown value
  SaveManager& again = Start();
  // Also proves that C_Hash was stored with the coins: a stale field would have reset them to 0 on
  // this start.
  EXPECT_EQ(again.coins, 40);
}

TEST_F(SaveManagerTest, DroneListsMatchWholeElementsOnly) {
  SaveManager& save = Start();
  // 12 contains the digits 1 and 2, so a plain text search would report drone 1 as unlocked.
  // Elements have to be compared whole.
  save.unlockedDrones = "0,2,12";
  EXPECT_TRUE(save.IsDroneUnlocked(2));
  EXPECT_TRUE(save.IsDroneUnlocked(12));
  EXPECT_FALSE(save.IsDroneUnlocked(1));
  // The element here is a space and a 2, which is not the same as 2: the list is matched exactly,
  // without trimming.
  save.unlockedDrones = "0, 2";
  EXPECT_FALSE(save.IsDroneUnlocked(2));
  save.unlockedDrones = "0";
  save.UnlockDrone(3);
  // The second unlock of the same drone must leave the list alone, or it would grow to 0,3,3.
  save.UnlockDrone(3);
  EXPECT_EQ(save.unlockedDrones, "0,3");
  EXPECT_NE(FileText().find("UnlockedDrones=0,3\n"), std::string::npos);
}

TEST_F(SaveManagerTest, UpgradesAndPartsUseTheirKeys) {
  SaveManager& save = Start();
  // A level that was never stored reads as 1, so two upgrades store 3, under the attribute name
  // and the drone number joined by an underscore.
  EXPECT_EQ(save.GetUpgradeLevel(0, "Engine"), 1);
  save.UpgradeAttribute(0, "Engine");
  save.UpgradeAttribute(0, "Engine");
  EXPECT_EQ(save.GetInt("Upgrades", "Engine_0", 0), 3);
  EXPECT_EQ(save.GetUpgradeLevel(1, "Engine"), 1);

  // Part 0 counts as unlocked for a drone with no stored list. The first unlock writes that 0
  // along with the new part, which gives 0,2,12 after the repeated 2 is ignored.
  EXPECT_TRUE(save.IsPartUnlocked(3, "Wings", 0));
  EXPECT_FALSE(save.IsPartUnlocked(3, "Wings", 2));
  save.UnlockPart(3, "Wings", 2);
  save.UnlockPart(3, "Wings", 2);
  save.UnlockPart(3, "Wings", 12);
  EXPECT_EQ(save.GetString("Customization", "Unl_Wings_3", ""), "0,2,12");
  EXPECT_TRUE(save.IsPartUnlocked(3, "Wings", 2));
  // Part 1 must not be found inside 12, and the list of drone 3 must say nothing about drone 4.
  EXPECT_FALSE(save.IsPartUnlocked(3, "Wings", 1));
  EXPECT_FALSE(save.IsPartUnlocked(4, "Wings", 2));

  EXPECT_EQ(save.GetEquippedPart(3, "Wing-Middle"), 0);
  save.SetEquippedPart(3, "Wing-Middle", 2);
  EXPECT_EQ(save.GetInt("Customization", "Eq_Wing-Middle_3", 0), 2);
  // Each of these saved the store at once.
  const std::string text = FileText();
  for (const char* line : {"Engine_0=3\n", "Unl_Wings_3=0,2,12\n", "Eq_Wing-Middle_3=2\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(SaveManagerTest, ThreeWinsFromAFreshStart) {
  SaveManager& save = Start();
  // Each of the three wins pays 100 coins and the second one also pays a diamond. The third
  // reaches the milestone of 3 missions, which sets rank 1 as pending.
  save.MissionWon();
  EXPECT_EQ(save.diamonds, 0);
  EXPECT_EQ(save.pendingPromotionRank, -1);
  save.MissionWon();
  EXPECT_EQ(save.diamonds, 1);
  save.MissionWon();
  EXPECT_EQ(save.missionsCompleted, 3);
  EXPECT_EQ(save.playerLevel, 2);
  EXPECT_EQ(save.GetRankIndex(), 1);
  EXPECT_EQ(save.pendingPromotionRank, 1);
  EXPECT_EQ(save.diamonds, 1);
  EXPECT_EQ(save.coins, 300);
  EXPECT_EQ(save.maxUnlockedLevel, 3);
  EXPECT_EQ(save.currentPlayingLevel, 3);

  SaveManager& again = Start();
  // The pending rank outlives the run, so a promotion not yet shown is still there at the next
  // start, until ClearPendingPromotion writes -1.
  EXPECT_EQ(again.pendingPromotionRank, 1);
  EXPECT_EQ(again.coins, 300);
  again.ClearPendingPromotion();
  EXPECT_EQ(again.pendingPromotionRank, -1);
  EXPECT_NE(FileText().find("PendingPromotion=-1\n"), std::string::npos);
}

TEST_F(SaveManagerTest, WinningMovesToTheNextLevel) {
  struct Case {
    int current, maxUnlocked, nextCurrent, nextMax;
  };
  SaveManager& save = Start();
  // The current level goes up by one, and the highest unlocked becomes the larger of its old value
  // and the new current level. From 4 with 7 unlocked, replaying gives 5 and still 7; from 9 with
  // 7 unlocked, both become 10.
  for (const Case& c :
       {Case{0, 0, 1, 1}, Case{4, 7, 5, 7}, Case{6, 7, 7, 7}, Case{7, 7, 8, 8}, Case{9, 7, 10, 10}}) {
    save.currentPlayingLevel = c.current;
    save.maxUnlockedLevel = c.maxUnlocked;
    save.MissionWon();
    EXPECT_EQ(save.currentPlayingLevel, c.nextCurrent) << c.current << "/" << c.maxUnlocked;
    EXPECT_EQ(save.maxUnlockedLevel, c.nextMax) << c.current << "/" << c.maxUnlocked;
  }
}

TEST_F(SaveManagerTest, RankFollowsMissionsWon) {
  SaveManager& save = Start();
  // The pairs sit on either side of the milestones 3, 10, 24, 45, 75 and 120: 9 missions are still
  // rank 1, 10 are rank 2. Past the last milestone the rank stays at 6.
  const std::pair<int, int> cases[] = {{0, 0},  {2, 0},  {3, 1},  {9, 1},  {10, 2},  {23, 2},  {24, 3},
                                       {44, 3}, {45, 4}, {74, 4}, {75, 5}, {119, 5}, {120, 6}, {5000, 6}};
  for (auto [missions, rank] : cases) {
    save.missionsCompleted = missions;
    EXPECT_EQ(save.GetRankIndex(), rank) << missions;
    EXPECT_EQ(save.GetRankTitle(), save.rankTitles[static_cast<size_t>(rank)]);
  }
  save.missionsCompleted = -3;  // below every milestone
  EXPECT_EQ(save.GetRankIndex(), 0);
}

TEST_F(SaveManagerTest, RankSettingsComeFromSceneData) {
  // Three milestones but two titles, on purpose: 1 mission gives rank 1 and title B, while 5
  // missions give rank 2, for which the list has no title.
  SaveManager& save = Start("        rankMilestones: [0, 1, 5]\n        rankTitles: [\"A\", \"B\"]\n");
  save.missionsCompleted = 1;
  EXPECT_EQ(save.GetRankTitle(), "B");
  save.missionsCompleted = 5;
  EXPECT_EQ(save.GetRankIndex(), 2);
  EXPECT_EQ(save.GetRankTitle(), "");  // more ranks than titles
}

TEST_F(SaveManagerTest, RankScoreRaisesThePlayerLevel) {
  SaveManager& save = Start();
  save.AddRankScore(99);
  EXPECT_EQ(save.playerLevel, 1);
  // The score adds up to 99 + 151 = 250, and level 3 fits one level per full hundred above level
  // 1: 1 + 250 / 100 in whole numbers.
  save.AddRankScore(151);
  EXPECT_EQ(save.rankScore, 250);
  EXPECT_EQ(save.playerLevel, 3);
  EXPECT_EQ(save.GetInt("Progression", "RankScore", 0), 250);
}

TEST_F(SaveManagerTest, PauseAndQuitSave) {
  SaveManager& save = Start();
  save.coins = 42;
  e()->SetApplicationPaused(true);
  // Read directly, without the flush in FileText: the pause itself must have finished the write by
  // the time it returns, since the system may end a paused app.
  EXPECT_NE(engine::ReadTextFile(file).value_or("").find("Coins=42\n"), std::string::npos);
  save.coins = 43;
  e()->SetApplicationPaused(false);  // coming back saves nothing
  // Here the flush is wanted, as it would bring out a save that the resume had wrongly queued.
  EXPECT_EQ(FileText().find("Coins=43\n"), std::string::npos);
  // Set on the field without asking for a save, so Quit alone can be what puts 44 in the file.
  save.coins = 44;
  e()->Quit();
  EXPECT_NE(engine::ReadTextFile(file).value_or("").find("Coins=44\n"), std::string::npos);
}

TEST_F(SaveManagerTest, KeptAcrossSceneLoadsAndALaterCopyGoes) {
  SaveManager& save = Start();
  save.AddCoins(5);
  // The Other scene brings a save manager of its own. It has to give way to the one already
  // running, whose address and coins stay the same. The load happens as frames run, hence the
  // Frames call after it.
  e()->scenes().LoadScene("Other");
  e().Frames(2);
  EXPECT_EQ(e()->scenes().activeSceneName(), "Other");
  EXPECT_EQ(SaveManager::Instance(), &save);
  EXPECT_EQ(e()->FindObjectsOfType<SaveManager>().size(), 1u);
  EXPECT_NE(e()->Find("OtherThing"), nullptr);
  EXPECT_EQ(e()->Find("Thing"), nullptr);  // the old scene is gone, the manager is not
  EXPECT_EQ(save.coins, 5);
}

// The scene load after a mission must find the file as the last save left it.
TEST_F(SaveManagerTest, SceneLoadWaitsForThePendingSave) {
  SaveManager& save = Start();
  for (int round = 1; round <= 5; ++round) {
    save.AddCoins(1);
    // The load follows the save at once, to catch the moment when the write could still be under
    // way; five rounds give that several chances.
    e()->scenes().LoadScene("Main");
    e().Frames(1);
    // Read directly, because FileText would wait for the write itself and the test would then pass
    // whether the scene load waits or not.
    EXPECT_NE(engine::ReadTextFile(file).value_or("").find("Coins=" + std::to_string(round) + "\n"),
              std::string::npos);
  }
}

TEST_F(SaveManagerTest, StateDumpHasTheSaveObject) {
  SaveManager& save = Start();
  save.unlockedDrones = "0,1";
  save.MissionWon();
  const std::string dump = e()->DumpState();
  // Compares the whole object as one text, so the order of the keys counts as well as their
  // values. The 100 coins and level 1 come from the single win above.
  EXPECT_NE(
      dump.find(
          "\"save\":{\"coins\":100,\"diamonds\":0,\"missionsCompleted\":1,\"playerLevel\":1,"
          "\"maxUnlockedLevel\":1,\"currentPlayingLevel\":1,\"rankIndex\":0,\"pendingPromotionRank\":-1,"
          "\"selectedDroneID\":0,\"unlockedDrones\":\"0,1\"}"),
      std::string::npos)
      << dump;
  EXPECT_EQ(dump.find(kManagerPassword), std::string::npos);
}

TEST_F(SaveManagerTest, CoinCounterEasesToTheNewBalanceOnRealTime) {
  SaveManager& save = Start();
  save.AddCoins(1000);
  // AddCoins leaves this field where it was, so the test puts it at the full balance to give the
  // spend a height to count down from.
  save.displayCoins = 1000;
  ASSERT_TRUE(save.SpendCoins(400));
  e()->time().timeScale = 0;  // a frozen game does not freeze the counter
  e().Frames(1);
  EXPECT_LT(save.displayCoins, 1000.0f);
  EXPECT_GT(save.displayCoins, 600.0f);
  const float afterOne = save.displayCoins;
  e().Frames(1);
  EXPECT_LT(save.displayCoins, afterOne);
  e().Frames(200);
  // Exactly equal, not merely near: the easing has to end on the balance and not creep towards it
  // for good.
  EXPECT_EQ(save.displayCoins, 600.0f);
}

// What the save announces (SaveEvents.h), in the order it announces it.
struct Heard {
  std::vector<game::CoinsChanged> coins;
  std::vector<game::DiamondsChanged> diamonds;
  std::vector<game::RankDisplayChanged> ranks;
  std::vector<game::MissionWonSaved> wins;
  std::vector<game::RankReached> reached;
  // The handlers write into this object through its address, so it must stay where it was built.
  // Declared last, the subscriptions are destroyed before the lists they fill.
  std::vector<engine::Subscription> subscriptions;
  explicit Heard(engine::EventChannel& events) {
    subscriptions.push_back(
        events.Subscribe<game::CoinsChanged>([this](const auto& e) { coins.push_back(e); }));
    subscriptions.push_back(
        events.Subscribe<game::DiamondsChanged>([this](const auto& e) { diamonds.push_back(e); }));
    subscriptions.push_back(
        events.Subscribe<game::RankDisplayChanged>([this](const auto& e) { ranks.push_back(e); }));
    subscriptions.push_back(
        events.Subscribe<game::MissionWonSaved>([this](const auto& e) { wins.push_back(e); }));
    subscriptions.push_back(
        events.Subscribe<game::RankReached>([this](const auto& e) { reached.push_back(e); }));
  }
};

TEST_F(SaveManagerTest, BalanceChangesAreAnnouncedWithTheValuesTheCountersShow) {
  SaveManager& save = Start();
  Heard heard(e()->events());
  // One change of coins announces all three displays, diamonds and rank included, although those
  // two did not change. The counts further down rely on this.
  save.AddCoins(25);
  ASSERT_EQ(heard.coins.size(), 1u);
  EXPECT_EQ(heard.coins[0].coins, 25);
  EXPECT_EQ(heard.coins[0].shown, 25);  // an addition jumps the counter
  ASSERT_EQ(heard.diamonds.size(), 1u);
  EXPECT_EQ(heard.diamonds[0].diamonds, 0);
  ASSERT_EQ(heard.ranks.size(), 1u);
  EXPECT_EQ(heard.ranks[0].playerLevel, 1);
  EXPECT_EQ(heard.ranks[0].rankIndex, 0);

  save.AddDiamonds(3);
  EXPECT_TRUE(save.SpendDiamonds(-10));  // a negative spend adds
  // Three so far: one along with the coins, one for the 3 added, one for the negative spend that
  // brings 3 to 13.
  ASSERT_EQ(heard.diamonds.size(), 3u);
  EXPECT_EQ(heard.diamonds[1].diamonds, 3);
  EXPECT_EQ(heard.diamonds[2].diamonds, 13);
  EXPECT_FALSE(save.SpendDiamonds(14));  // refused: nothing changed, nothing announced
  EXPECT_EQ(heard.diamonds.size(), 3u);

  // A spend counts the coin counter down from the shown value to the balance, the balance in each
  // announcement, and ends on it.
  save.AddCoins(975);
  // Brings the shown value up to the balance of 25 + 975 = 1000, then the list is cleared so that
  // it holds nothing but the announcements of the spend.
  save.displayCoins = 1000;
  heard.coins.clear();
  ASSERT_TRUE(save.SpendCoins(500));
  e().Frames(300);
  ASSERT_GE(heard.coins.size(), 3u);
  bool between = false;
  for (size_t i = 0; i < heard.coins.size(); ++i) {
    EXPECT_EQ(heard.coins[i].coins, 500);
    EXPECT_LE(heard.coins[i].shown, 1000);
    EXPECT_GE(heard.coins[i].shown, 500);
    // The shown value may repeat from one announcement to the next but must not rise during a
    // spend.
    if (i > 0) EXPECT_LE(heard.coins[i].shown, heard.coins[i - 1].shown) << i;
    between = between || (heard.coins[i].shown > 500 && heard.coins[i].shown < 1000);
  }
  // At least one value strictly between 500 and 1000 shows that the counter ran down and did not
  // jump.
  EXPECT_TRUE(between);
  EXPECT_EQ(heard.coins.back().shown, 500);
}

TEST_F(SaveManagerTest, EachWinIsAnnouncedAfterItIsSavedAndTheThirdReachesTheSecondRank) {
  SaveManager& save = Start();
  Heard heard(e()->events());
  // What a listener reads of the save when it hears the win: the win already counted and on disk.
  int32_t missionsOnDisk = -1;
  // Reads the file from inside the announcement, through FileText and its flush. If the win were
  // announced before being saved, the file would still hold the previous count.
  auto probe = e()->events().Subscribe<game::MissionWonSaved>([&](const game::MissionWonSaved&) {
    const std::string text = FileText();
    const size_t at = text.find("\nMissions=");
    // 10 is the length of the searched text with its leading line break; stoi then reads the
    // digits and stops at the end of the line.
    if (at != std::string::npos) missionsOnDisk = std::stoi(text.substr(at + 10));
  });
  for (int i = 0; i < 3; ++i) save.MissionWon();
  ASSERT_EQ(heard.wins.size(), 3u);
  // Milestones 0, 3, ...: the third win reaches rank 1; each win moves to the next level.
  const game::MissionWonSaved expected[] = {{1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(heard.wins[i].missionsCompleted, expected[i].missionsCompleted) << i;
    EXPECT_EQ(heard.wins[i].currentPlayingLevel, expected[i].currentPlayingLevel) << i;
    EXPECT_EQ(heard.wins[i].rankBefore, expected[i].rankBefore) << i;
    EXPECT_EQ(heard.wins[i].rankAfter, expected[i].rankAfter) << i;
  }
  EXPECT_EQ(missionsOnDisk, 3);
  ASSERT_EQ(heard.reached.size(), 1u);
  EXPECT_EQ(heard.reached[0].rankIndex, 1);
  EXPECT_EQ(save.pendingPromotionRank, 1);
}

TEST_F(SaveManagerTest, ASceneLoadAnnouncesTheBalancesForTheNewScenesCounters) {
  SaveManager& save = Start();
  save.AddCoins(25);
  save.AddDiamonds(3);
  // Listens only after the balances are set and their announcements are over, so whatever it hears
  // comes from the scene load.
  Heard heard(e()->events());
  e()->scenes().LoadScene("Other");
  e().Frames(1);
  ASSERT_FALSE(heard.coins.empty());
  EXPECT_EQ(heard.coins.back().shown, 25);
  ASSERT_FALSE(heard.diamonds.empty());
  EXPECT_EQ(heard.diamonds.back().diamonds, 3);
  EXPECT_FALSE(heard.ranks.empty());
}

// ---- damaged files ------------------------------------------------------------------------------

// Everything a save file gives the player: the fields and every value outside "Security".
std::string Progress(const SaveManager& s) {
  std::string out = std::to_string(s.selectedDroneID) + "|" + s.unlockedDrones + "|" +
                    std::to_string(s.coins) + "|" + std::to_string(s.diamonds) + "|" +
                    std::to_string(s.missionsCompleted) + "|" + std::to_string(s.playerLevel) + "|" +
                    std::to_string(s.maxUnlockedLevel) + "|" + std::to_string(s.currentPlayingLevel) + "|" +
                    std::to_string(s.rankScore) + "|" + std::to_string(s.hasExtraDronePerk) + "|" +
                    std::to_string(s.pendingPromotionRank) + "\n";
  for (const auto& [name, section] : s.db->data()) {
    // A damaged integrity field may be written anew or left alone without costing the player
    // anything, so this section takes no part in the comparison.
    if (name == "Security") continue;
    for (const auto& [key, value] : section) out += name + "/" + key + "=" + value + "\n";
  }
  return out;
}

// A save of a player some way into the game, with every section the game writes.
void PlaySomeWay(SaveManager& save) {
  save.selectedDroneID = 2;
  save.unlockedDrones = "0,2";
  save.coins = 1250;
  save.diamonds = 14;
  save.missionsCompleted = 11;
  save.playerLevel = 4;
  save.maxUnlockedLevel = 6;
  save.currentPlayingLevel = 5;
  save.rankScore = 730;
  // The first key written to Inventory. The layout test expects the log to name it once the
  // section line above it is gone.
  save.SetInt("Inventory", "FirstTimeAmmo", 0);
  save.SetInt("Inventory", "TotalNitroSeconds", 10);
  save.SetInt("Inventory", "NormalMissileAmmo", 6);
  // Raises level 1 to 2 and stores Engine_2=2, which the layout test looks for word for word when
  // it cuts out the Upgrades section.
  save.UpgradeAttribute(2, "Engine");
  save.UnlockPart(2, "Wings", 1);
  save.SetEquippedPart(2, "Wings", 1);
  save.SetString("Profile", "CommanderName", "Sara");
  save.SaveAllData();
}

// Every single-bit flip of a real save either loads the same progress, or keeps the file as it was
// beside the next one, with one warning: no flip takes progress without a kept copy.
TEST_F(SaveManagerTest, EveryBitFlipOfARealSaveLoadsTheSameProgressOrIsKeptAside) {
  PlaySomeWay(Start());
  const std::string original = FileText();
  const std::string progress = Progress(*SaveManager::Instance());
  engine_.reset();
  // Guards against a nearly empty file, with which the loop would run few flips and prove little.
  ASSERT_GT(original.size(), 300u);
  const std::filesystem::path kept = data.path() / "PlayerData.dat.rejected";
  int same = 0, keptAside = 0, faults = 0;
  for (size_t bit = 0; bit < original.size() * 8; ++bit) {
    std::string flipped = original;
    // Counts through the file bit by bit: number 13, for example, is bit 5 of byte 1. The
    // exclusive or turns over that bit and leaves the others.
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    // A copy kept from an earlier flip would be taken for the result of this one, so the folder
    // starts empty each time.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
      std::filesystem::remove_all(entry);
    data.Write(SaveManager::kFileName, flipped);
    engine::LogCapture log;
    SaveManager& save = Start();
    const std::optional<std::string> keptText = engine::ReadTextFile(kept);
    bool ok;
    if (keptText) {
      // The copy must hold the flipped text byte for byte, and the log exactly one message,
      // warnings and errors counted together.
      ok = *keptText == flipped && log.warnings() + log.errors() == 1;
      ++keptAside;
    } else {
      ok = Progress(save) == progress && log.warnings() + log.errors() == 0;
      ++same;
    }
    // All faults are counted, but the first five alone are written out, since a broken check could
    // otherwise print thousands of saves.
    if (!ok && ++faults <= 5)
      ADD_FAILURE() << "bit " << bit % 8 << " of byte " << bit / 8 << " ('" << original[bit / 8]
                    << "'): " << (keptText ? "kept aside" : "loaded") << "\n"
                    << log.text() << Progress(save);
    engine_.reset();  // its last save lands before the next flip is written
  }
  EXPECT_EQ(faults, 0);
  // Both outcomes must occur: without a flip that loads, the comparison of progress would never
  // have run. The harmless ones must also be fewer than those detected.
  EXPECT_GT(same, 0);
  EXPECT_GT(keptAside, same);
}

// The digest covers neither the section names nor "Security": a file that passes it but lacks a
// section the game writes, holds one it never writes, or holds a key in a section where the game
// never puts it (its section line lost) is damaged all the same.
TEST_F(SaveManagerTest, AFileThatPassesItsDigestButNotItsLayoutIsKeptAside) {
  PlaySomeWay(Start());
  const std::string original = FileText();
  engine_.reset();
  struct Case {
    const char* what;
    std::string text;  // the file's text, signed again below
    const char* reason;
  };
  // Replaces the first place where the text occurs and fails the test when there is none, so a
  // change in the file's layout cannot turn a case into an undamaged save.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = original;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // The last text of each case must appear in the log: the name of the section or key that gives
  // the damage away. With a section line lost, its keys fall into the section before it, so the
  // first misplaced key is the one named.
  const Case cases[] = {
      {"a renamed section", replaced("[Economy]", "[Egonomy]"), "[Egonomy]"},
      {"a lost section line", replaced("[Inventory]\n", ""), "'FirstTimeAmmo'"},
      {"a section line no longer read as one", replaced("[Profile]", "{Profile]"), "'CommanderName'"},
      {"a section the game never writes", original + "[Cheats]\nGodMode=1\n", "[Cheats]"},
      {"a key of Security damaged", replaced("C_Hash=", "C_Hasi="), "'C_Hasi'"},
      {"a section the game always writes missing", replaced("[Upgrades]\nExtraDrone=0\nEngine_2=2\n", ""),
       "[Upgrades]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
      std::filesystem::remove_all(entry);
    // Signed as the game signs: the digest of the damaged content passes.
    data.Write(SaveManager::kFileName, c.text);
    // Used just to split the damaged text into sections and values. The signer, which has the
    // game's password, takes them all over and writes them with a fresh digest, so the digest
    // check has nothing to object to.
    TextDb resign(file, "");
    ASSERT_EQ(resign.Load(), "");
    TextDb signer(file, kManagerPassword);
    for (const auto& [name, section] : resign.data())
      for (const auto& [key, value] : section) signer.SetValue(name, key, value);
    ASSERT_EQ(signer.Save(true), "");
    // The signed text, not c.text, is what the manager finds and has to keep aside.
    const std::string signedText = engine::ReadTextFile(file).value();
    engine::LogCapture log;
    SaveManager& save = Start();
    EXPECT_EQ(save.coins, 0);
    EXPECT_EQ(save.missionsCompleted, 0);
    EXPECT_TRUE(log.Contains(c.reason)) << log.text();
    EXPECT_EQ(log.warnings(), 1) << log.text();
    EXPECT_EQ(engine::ReadTextFile(data.path() / "PlayerData.dat.rejected").value_or(""), signedText);
    engine_.reset();
  }
}

}  // namespace

namespace {

// A small file system that fills up, where this user may mount one.
class FullDisk {
 public:
  explicit FullDisk(const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directories(at);
    // Mounting needs rights a normal user lacks. When it fails, mounted_ stays false and the case
    // that needs a full disk is left out.
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~FullDisk() {
    // Detaches the mount even if something still holds a file open in it, so that the test folder
    // can be removed afterwards.
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  void Fill() {
    std::string block(4096, 'x');
    FILE* f = std::fopen((at_ / "filler").c_str(), "w");
    // Flushes after each block, because stdio would otherwise hold the bytes back and the lack of
    // space would show up late. The loop ends at the first block that does not fit.
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
    // The last bytes: a file of one byte at a time until nothing more fits.
    for (int i = 0; i < 4096; ++i) {
      FILE* g = std::fopen((at_ / ("b" + std::to_string(i))).c_str(), "w");
      if (!g) break;
      const bool full = std::fputc('x', g) == EOF || std::fflush(g) != 0;
      std::fclose(g);
      if (full) break;
    }
  }
  void Free() {
    // Leaves the save file in place and removes the filler around it, so the next save meets the
    // same file with room beside it.
    for (const auto& entry : std::filesystem::directory_iterator(at_))
      if (entry.path().filename() != SaveManager::kFileName) std::filesystem::remove(entry.path());
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace

// While saves fail, the player is told once (and the notice waits for whoever shows it), every
// later save tries again, and the first one that succeeds holds everything won meanwhile.
TEST_F(SaveManagerTest, FailingSavesAreToldOnceAndTheFirstThatWorksHoldsEverything) {
  struct Case {
    const char* what;
    std::filesystem::path folder;
    std::function<bool()> block;  // false: cannot be had here
    std::function<void()> unblock;
  };
  // Declared before the cases because their functions refer to it, and filled only after them;
  // block looks for a missing disk as well as for a failed mount.
  std::unique_ptr<FullDisk> disk;
  const std::filesystem::path tmpfs = data.path() / "small";
  const std::vector<Case> cases = {
      {"a folder in the file's place", data.path(),
       [&] {
         // Puts a folder with something in it where the save belongs, so no file can be written or
         // moved to that name.
         std::filesystem::remove(file);
         std::filesystem::create_directories(file / "in the way");
         return true;
       },
       [&] { std::filesystem::remove_all(file); }},
      {"a full disk", tmpfs,
       [&] {
         if (!disk || !disk->mounted()) return false;
         disk->Fill();
         return true;
       },
       [&] { disk->Free(); }},
  };
  disk = std::make_unique<FullDisk>(tmpfs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::DataFolder::Set(c.folder);
    const std::filesystem::path saveFile = c.folder / SaveManager::kFileName;
    SaveManager& save = Start();
    save.AddCoins(10);
    // A good first save sets the starting point of 10 coins, and shows that the failures below
    // come from the block.
    ASSERT_TRUE(save.FlushSaves());
    if (!c.block()) {
      std::printf("(%s: cannot be had here, left out)\n", c.what);
      continue;
    }
    int told = 0;
    engine::Subscription heard =
        e()->events().Subscribe<game::ProgressNotSaved>([&](const auto&) { ++told; });
    engine::LogCapture log;
    save.AddCoins(5);
    // The flush reports the outcome of the write: false as long as the file could not be written,
    // true again after the block is lifted.
    EXPECT_FALSE(save.FlushSaves());
    save.MissionWon();
    save.UpgradeAttribute(0, "Engine");
    EXPECT_FALSE(save.FlushSaves());
    e().Frames(3);
    // Several saves have failed by now, the win and the upgrade among them, yet the announcement
    // has come once.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(save.savesFailing());
    // The notice is kept for a screen that was not listening when it was announced, and taking it
    // uses it up.
    EXPECT_TRUE(save.TakeProgressNotSavedNotice());
    EXPECT_FALSE(save.TakeProgressNotSavedNotice());  // once
    EXPECT_TRUE(log.Contains("progress cannot be saved")) << log.text();
    c.unblock();
    // Lifting the block writes nothing by itself. This change asks for the next save, which has to
    // carry what the failed ones could not store.
    save.AddDiamonds(1);
    EXPECT_TRUE(save.FlushSaves());
    EXPECT_FALSE(save.savesFailing());
    TextDb check(saveFile, kManagerPassword);
    ASSERT_EQ(check.Load(), "");
    // 10 coins saved before the block, 5 added and 100 won during it make 115. The single diamond
    // is the one just added, as a first win pays none.
    EXPECT_EQ(check.GetValueInt("Economy", "Coins", -1), 115);
    EXPECT_EQ(check.GetValueInt("Economy", "Missions", -1), 1);
    EXPECT_EQ(check.GetValueInt("Economy", "Diamonds", -1), 1);
    EXPECT_EQ(check.GetValueInt("Upgrades", "Engine_0", -1), 2);
    // A later stretch of failures is told again.
    c.block();
    // After a save that worked, a new failure counts as a new stretch, so the number of
    // announcements goes from 1 to 2.
    save.AddCoins(1);
    save.FlushSaves();
    EXPECT_EQ(told, 2);
    c.unblock();
    engine_.reset();
  }
}
