#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/FileWriter.h"
#include "support/TestEngine.h"

namespace {

// Saves arrive faster than the disk takes them: whatever is coalesced or written in between, the
// file must end with the last text submitted, and never go back to an older one.
TEST(FileWriter, FileEndsWithTheLastSubmittedText) {
  test::TempDir dir;
  const auto file = dir.path() / "PlayerData.dat";
  engine::FileWriter writer;
  for (int burst = 0; burst < 20; ++burst) {
    for (int i = 0; i < 50; ++i) writer.Submit(file, std::to_string(burst) + ":" + std::to_string(i));
    EXPECT_TRUE(writer.Flush());
    EXPECT_FALSE(writer.busy());
    EXPECT_EQ(engine::ReadTextFile(file).value_or(""), std::to_string(burst) + ":49");
  }
}

TEST(FileWriter, EachFileKeepsItsOwnLatestText) {
  test::TempDir dir;
  engine::FileWriter writer;
  writer.Submit(dir.path() / "a", "a1");
  writer.Submit(dir.path() / "b", "b1");
  writer.Submit(dir.path() / "a", "a2");
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(engine::ReadTextFile(dir.path() / "a").value_or(""), "a2");
  EXPECT_EQ(engine::ReadTextFile(dir.path() / "b").value_or(""), "b1");
}

TEST(FileWriter, FlushReportsAFileLeftBehindUntilItIsWritten) {
  test::TempDir dir;
  const auto blocker = dir.Write("blocker", "x");
  engine::LogCapture log;
  engine::FileWriter writer;
  writer.Submit(blocker / "PlayerData.dat", "lost");
  EXPECT_FALSE(writer.Flush());
  writer.Submit(dir.path() / "other", "fine");
  EXPECT_FALSE(writer.Flush());  // the first file still does not hold its text
  std::filesystem::remove(blocker);
  writer.Submit(blocker / "PlayerData.dat", "saved");
  EXPECT_TRUE(writer.Flush());
  EXPECT_GT(log.errors(), 0);
}

TEST(FileWriter, DestructionFinishesQueuedWrites) {
  test::TempDir dir;
  const auto file = dir.path() / "PlayerData.dat";
  {
    engine::FileWriter writer;
    writer.Submit(file, "first");
    writer.Submit(file, "last");
  }
  EXPECT_EQ(engine::ReadTextFile(file).value_or(""), "last");
}

}  // namespace
