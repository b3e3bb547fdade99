// Keeping a data folder tidy and safe: stale temporary files, rejected files set aside, and the
// folder's lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

TEST(FileIOTest, StaleTemporariesGoAndNothingElse) {
  test::TempDir data;
  data.Write("PlayerData.dat", "save");
  // Both files to be removed have ".tmp-" followed by three numbers joined by dashes.
  // "notes.tmp-mine" has the marker without the numbers, so it must survive: matching on ".tmp-"
  // alone would delete a user's file.
  data.Write("PlayerData.dat.tmp-123-4-56789", "cut short");
  data.Write("preferences.txt.tmp-9-0-1", "cut short");
  data.Write("notes.tmp-mine", "not ours");
  data.Write("PlayerData.dat.rejected", "kept");
  RemoveStaleTemporaries(data.path());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(data.path()))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no fixed order. Sorting goes by byte value, which puts
  // the capital P before the small n.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PlayerData.dat", "PlayerData.dat.rejected", "notes.tmp-mine"}));
}

TEST(FileIOTest, MoveAsideTakesTheFirstFreeNameAndReplacesNothing) {
  test::TempDir data;
  const auto file = data.path() / "PlayerData.dat";
  // The plain name is held by a folder and ".1" by a file; both count as taken, which leaves ".2"
  // as the first free name.
  std::filesystem::create_directories(data.path() / "PlayerData.dat.rejected");  // a folder holds the name
  data.Write("PlayerData.dat.rejected.1", "older");
  data.Write("PlayerData.dat", "newest");
  auto aside = MoveAside(file, ".rejected");
  ASSERT_TRUE(aside);
  EXPECT_EQ(aside->filename(), "PlayerData.dat.rejected.2");
  EXPECT_EQ(ReadTextFile(*aside).value_or(""), "newest");
  EXPECT_EQ(ReadTextFile(data.path() / "PlayerData.dat.rejected.1").value_or(""), "older");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(MoveAside(file, ".rejected"));  // nothing left to move
}

TEST(FileIOTest, TheDataFolderHasOneHolderAtATime) {
  test::TempDir data;
  std::string error;
  // The lock lasts as long as the returned object, so `first` has to stay alive while the second
  // attempt is made.
  auto first = DataFolder::Lock::TryAcquire(data.path(), error);
  ASSERT_TRUE(first) << error;
  auto second = DataFolder::Lock::TryAcquire(data.path(), error);
  EXPECT_FALSE(second);
  EXPECT_NE(error.find("in use by another instance"), std::string::npos) << error;
  EXPECT_NE(error.find(data.path().string()), std::string::npos) << error;
  // Dropping the holder frees the folder at once, with no file to clean up by hand.
  first.reset();
  EXPECT_TRUE(DataFolder::Lock::TryAcquire(data.path(), error)) << error;
  // A folder that does not exist fails with its own message, so it cannot be mistaken for one that
  // another instance holds.
  EXPECT_FALSE(DataFolder::Lock::TryAcquire(data.path() / "missing", error));
  EXPECT_NE(error.find("cannot use the data folder"), std::string::npos) << error;
}

}  // namespace
