// A save interrupted by a crash or a power cut must leave a file that loads: a child process
// saves in a loop and is killed at random moments; each time, the file left behind must verify
// and hold one whole version, the one before the kill or a later one, never a mix.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "game/save/TextDb.h"
#include "support/TestEngine.h"

namespace {

using game::TextDbSecure::TextDb;

constexpr const char* kKillPassword = "kill-test-password-23ch";
constexpr int kLines = 150;

// Every line of a version carries its number, so a file mixing two versions is caught.
void WriteVersion(TextDb& db, int version) {
  db.SetValue("Meta", "Version", std::to_string(version));
  for (int i = 0; i < kLines; ++i)
    db.SetValue(i % 2 ? "Upgrades" : "Customization", "Key" + std::to_string(i),
                std::to_string(version) + "_" + std::to_string(i));
}

void ExpectWholeVersion(const TextDb& db, int version) {
  for (int i = 0; i < kLines; ++i)
    ASSERT_EQ(db.GetValue(i % 2 ? "Upgrades" : "Customization", "Key" + std::to_string(i), ""),
              std::to_string(version) + "_" + std::to_string(i));
}

TEST(TextDbKill, FileSurvivesKillsDuringSaves) {
  test::TempDir dir;
  const auto file = dir.path() / "PlayerData.dat";
  {
    TextDb db(file, kKillPassword);
    WriteVersion(db, 0);
    ASSERT_EQ(db.Save(true), "");
  }
  std::mt19937 rng(4242);
  // A save takes about half a millisecond here: the kill lands anywhere in the next few saves.
  std::uniform_int_distribution<int> delayMicros(0, 1500);
  int version = 0;
  for (int round = 0; round < 200; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      TextDb db(file, kKillPassword);
      if (!db.Load().empty()) _exit(3);
      for (int v = db.GetValueInt("Meta", "Version", -1) + 1;; ++v) {
        WriteVersion(db, v);
        if (!db.Save(true).empty()) _exit(4);
        if (ready[1] >= 0) {  // the first save is done: the parent may start its count-down
          (void)!write(ready[1], "s", 1);
          close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool started = poll(&wait, 1, 10000) == 1;
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, code " << WEXITSTATUS(status);
    ASSERT_TRUE(started) << "round " << round;

    TextDb db(file, kKillPassword);
    ASSERT_EQ(db.Load(), "") << "round " << round;
    const int found = db.GetValueInt("Meta", "Version", -1);
    // The child finished at least one save before it was killed.
    ASSERT_GT(found, version) << "round " << round;
    ExpectWholeVersion(db, found);
    version = found;
  }
}

}  // namespace
