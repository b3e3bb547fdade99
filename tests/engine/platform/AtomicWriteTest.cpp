// Crash-safe writing when the folder is shared: planted links and writers racing on one file.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileIO.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

TEST(AtomicWriteTest, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
  test::TempDir data, outside;
  const auto victim = outside.Write("victim.txt", "keep me");
  const auto file = data.path() / "PlayerData.dat";
  std::filesystem::create_symlink(victim, data.path() / "PlayerData.dat.tmp");
  ASSERT_TRUE(WriteFileAtomic(file, "saved"));
  EXPECT_EQ(ReadTextFile(victim).value_or(""), "keep me");
  EXPECT_EQ(ReadTextFile(file).value_or(""), "saved");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST(AtomicWriteTest, WritersRacingOnOneFileEachWriteWhole) {
  // Two instances of a program saving the same file at once: every write succeeds, the file is
  // always one writer's whole text, and no temporary file is left.
  test::TempDir data;
  const auto file = data.path() / "PlayerData.dat";
  const std::string texts[2] = {std::string(20000, 'a'), std::string(30000, 'b')};
  int failures[2] = {0, 0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 2; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < 200; ++i) failures[w] += !WriteFileAtomic(file, texts[w]);
    });
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures[0] + failures[1], 0);
  const std::string left = ReadTextFile(file).value_or("");
  EXPECT_TRUE(left == texts[0] || left == texts[1]);
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) entries += !entry.is_directory();
  EXPECT_EQ(entries, 1u);
}

}  // namespace
