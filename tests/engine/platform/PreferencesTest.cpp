// The preference store: values and kinds, the file round trip, damaged files, and saves that a
// killed process interrupts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Sha256.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

TEST(PreferencesTest, KeepsIntegersAndTextsApart) {
  Preferences p;
  EXPECT_FALSE(p.HasKey("Sound"));
  EXPECT_EQ(p.GetInt("Sound", 1), 1);
  p.SetInt("Sound", 0);
  p.SetString("LastLoginDate", "2024-03-05");
  EXPECT_EQ(p.GetInt("Sound", 1), 0);
  EXPECT_EQ(p.GetString("LastLoginDate"), "2024-03-05");
  // Asking for the other kind gives the fallback, as a phone store does.
  EXPECT_EQ(p.GetString("Sound", "x"), "x");
  EXPECT_EQ(p.GetInt("LastLoginDate", 7), 7);
  p.SetString("Sound", "on");  // a key may change kind
  EXPECT_EQ(p.GetString("Sound"), "on");
  p.DeleteKey("Sound");
  EXPECT_FALSE(p.HasKey("Sound"));
  p.DeleteAll();
  EXPECT_FALSE(p.HasKey("LastLoginDate"));
}

TEST(PreferencesTest, SaveAndReloadKeepEveryValueExactly) {
  test::TempDir dir;
  const auto file = dir.path() / "prefs" / "preferences.txt";
  const std::string awkward = "با فاصله\nو خط نو\t\\ و بک‌اسلش";
  {
    Preferences p(file);
    p.SetInt("CurrentEnergy", -2147483647 - 1);
    p.SetInt("M1_Goal", 2147483647);
    p.SetString("NextFreeDiamondAdTime", "638450000000000000");
    p.SetString("key with spaces", awkward);
    p.SetString("empty", "");
    EXPECT_TRUE(p.dirty());
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(p.dirty());
  }
  Preferences q(file);
  EXPECT_EQ(q.GetInt("CurrentEnergy"), -2147483647 - 1);
  EXPECT_EQ(q.GetInt("M1_Goal"), 2147483647);
  EXPECT_EQ(q.GetString("NextFreeDiamondAdTime"), "638450000000000000");
  EXPECT_EQ(q.GetString("key with spaces"), awkward);
  EXPECT_TRUE(q.HasKey("empty"));
}

TEST(PreferencesTest, UnsavedChangesAreWrittenWhenTheStoreGoes) {
  test::TempDir dir;
  const auto file = dir.path() / "preferences.txt";
  { Preferences(file).SetInt("Vibration", 0); }
  EXPECT_EQ(Preferences(file).GetInt("Vibration", 1), 0);
}

TEST(PreferencesTest, DamagedFilesGiveAnEmptyStoreAndOneWarning) {
  Preferences::Map good{{"Sound", 1}, {"Name", std::string("x")}};
  const std::string text = Preferences::Serialize(good);
  std::string flipped = text;
  flipped[flipped.find("i Sound 1") + 8] = '0';  // a changed value no longer matches the digest
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"cut short", text.substr(0, text.find("sha256")), "cut short"},
      {"changed", flipped, "digest"},
      {"not ours", "Sound=1\n", "header"},
      {"binary", std::string("\0\x01\x02garbage", 10), "header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto file = dir.path() / "preferences.txt";
    std::ofstream(file, std::ios::binary) << c.text;
    LogCapture log;
    Preferences p(file);
    EXPECT_FALSE(p.HasKey("Sound"));
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.Contains(c.reason)) << log.text();
    // The damaged file is kept aside; the next save writes a good one in its place.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "preferences.txt.damaged"));
    p.SetInt("Sound", 0);
    ASSERT_TRUE(p.Save());
    ASSERT_TRUE(p.Flush());
    LogCapture quiet;
    EXPECT_EQ(Preferences(file).GetInt("Sound", 1), 0);
    EXPECT_EQ(quiet.warnings(), 0);
  }
}

TEST(PreferencesTest, CrlfLineEndsAndAByteOrderMarkAreAccepted) {
  // What an editor or a copy tool makes of the file is still the same preferences.
  const Preferences::Map values{{"Sound", 1}, {"Quality", 2}, {"Name", std::string("a b\r\nc")}};
  const std::string text = Preferences::Serialize(values);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::string& variant : {crlf, bom + text, bom + crlf}) {
    SCOPED_TRACE(variant.substr(0, 30));
    test::TempDir dir;
    const auto file = dir.path() / "preferences.txt";
    std::ofstream(file, std::ios::binary) << variant;
    LogCapture log;
    Preferences p(file);
    EXPECT_EQ(log.warnings(), 0) << log.text();
    EXPECT_EQ(p.GetInt("Sound", 0), 1);
    EXPECT_EQ(p.GetInt("Quality", 0), 2);
    EXPECT_EQ(p.GetString("Name"), "a b\r\nc");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.txt.damaged"));
  }
  // A carriage return that ends no line is still damage.
  std::string stray = text;
  stray.insert(stray.find("i Sound") + 1, "\r");
  std::string why;
  EXPECT_FALSE(Preferences::Parse(stray, why).has_value());
}

TEST(PreferencesTest, EveryDamagedFileIsKept) {
  test::TempDir dir;
  const auto file = dir.path() / "preferences.txt";
  for (const char* damage : {"first", "second", "third"}) {
    std::ofstream(file, std::ios::binary) << damage;
    Preferences p(file);
  }
  EXPECT_EQ(ReadTextFile(dir.path() / "preferences.txt.damaged").value_or(""), "first");
  EXPECT_EQ(ReadTextFile(dir.path() / "preferences.txt.damaged.1").value_or(""), "second");
  EXPECT_EQ(ReadTextFile(dir.path() / "preferences.txt.damaged.2").value_or(""), "third");
}

TEST(PreferencesTest, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
  test::TempDir dir;
  const auto file = dir.path() / "preferences.txt";
  std::ofstream(file, std::ios::binary) << "damaged";
  // Every name it could be set aside under is taken (even root cannot rename over them).
  for (int n = 0; n < 10000; ++n) {
    const std::string name = file.string() + ".damaged" + (n > 0 ? "." + std::to_string(n) : "");
    ASSERT_EQ(::close(::open(name.c_str(), O_CREAT | O_WRONLY, 0600)), 0) << name;
  }
  {
    LogCapture log;
    Preferences p(file);
    EXPECT_TRUE(log.Contains("cannot be moved aside")) << log.text();
    p.SetInt("Sound", 0);
    EXPECT_EQ(p.GetInt("Sound", 1), 0);  // the run goes on with what it sets
    EXPECT_FALSE(p.Save());
  }  // nor when the store goes away with unsaved changes
  EXPECT_EQ(ReadTextFile(file).value_or(""), "damaged");
}

TEST(PreferencesTest, ParseNamesTheBadLine) {
  // Correctly signed bodies whose lines are wrong: only the line check can catch them.
  const char* bodies[] = {"i a notanumber\n", "x a 1\n", "s a bad\\qescape\n", "i 99999999999\n"};
  for (const char* b : bodies) {
    SCOPED_TRACE(b);
    std::string body = std::string("pahpad-preferences 1\n") + b;
    std::string text = body + "sha256 " + Sha256Hex(body) + "\n";
    std::string why;
    EXPECT_FALSE(Preferences::Parse(text, why).has_value());
    EXPECT_NE(why.find("line 2"), std::string::npos) << why;
  }
}

TEST(PreferencesTest, AKilledSaveLeavesTheOldOrTheNewFile) {
  test::TempDir dir;
  const auto file = dir.path() / "preferences.txt";
  {
    Preferences p(file);
    p.SetInt("round", -1);
    p.SetString("blob", std::string(1, 'a'));
    ASSERT_TRUE(p.Save());
  }
  for (int attempt = 0; attempt < 6; ++attempt) {
    SCOPED_TRACE(attempt);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Save ever-changing contents as fast as possible until killed: large values make each
      // save take several writes, so the kill lands inside one.
      Preferences p(file);
      for (int round = 0;; ++round) {
        p.SetInt("round", round);
        p.SetString("blob", std::string(200000 + (round % 7) * 10000, char('a' + round % 26)));
        p.Save();
      }
    }
    usleep(5000 + 7000 * attempt);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    Preferences p(file);
    EXPECT_EQ(log.warnings(), 0) << log.text();
    ASSERT_TRUE(p.HasKey("round"));
    const int round = p.GetInt("round");
    const std::string blob = p.GetString("blob");
    // Whatever file survived is whole: its blob belongs to its round.
    if (round >= 0) {
      EXPECT_EQ(blob, std::string(200000 + (round % 7) * 10000, char('a' + round % 26)));
    } else {
      EXPECT_EQ(blob, "a");
    }
  }
}

// The writer thread keeps the order in which files were handed over, across writers: a killed
// process never leaves preferences that are ahead of the save written before them, and one that
// ends normally leaves both with their last values.
TEST(PreferencesTest, WritesReachTheDiskInTheOrderTheyWereMadeUntilAKillOrTheEnd) {
  test::TempDir dir;
  const auto prefsFile = dir.path() / "preferences.txt";
  const auto saveFile = dir.path() / "PlayerData.dat";
  const auto savedRound = [&] { return std::stoi(ReadTextFile(saveFile).value_or("-1")); };
  for (int attempt = 0; attempt < 8; ++attempt) {
    SCOPED_TRACE(attempt);
    std::filesystem::remove(prefsFile);
    std::filesystem::remove(saveFile);
    const bool endsByItself = attempt % 4 == 3;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      {
        FileWriter save;
        Preferences p(prefsFile);
        for (int round = 0; !endsByItself || round < 300; ++round) {
          // The save first, then the preference that follows from it.
          save.Submit(saveFile, std::to_string(round));
          p.SetInt("round", round);
          p.SetString("blob", std::string(20000 + (round % 7) * 1000, char('a' + round % 26)));
          p.Save();
        }
      }
      _exit(0);
    }
    if (!endsByItself) {
      usleep(3000 + 4000 * attempt);
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (endsByItself) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(savedRound(), 299);
      EXPECT_EQ(Preferences(prefsFile).GetInt("round", -1), 299);
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    LogCapture log;
    Preferences p(prefsFile);
    EXPECT_EQ(log.warnings(), 0) << log.text();
    const int round = p.GetInt("round", -1);
    EXPECT_LE(round, savedRound());
    if (round >= 0)
      EXPECT_EQ(p.GetString("blob"), std::string(20000 + (round % 7) * 1000, char('a' + round % 26)));
  }
}

TEST(PreferencesTest, TheEngineHasOneStore) {
  test::TestEngine e;
  Preferences& p = Preferences::Of(*e);
  p.SetInt("QualityLevel", 2);
  EXPECT_EQ(&Preferences::Of(*e), &p);
  EXPECT_EQ(Preferences::Of(*e).GetInt("QualityLevel"), 2);
  EXPECT_TRUE(p.file().empty());  // not installed with a file: memory only
}

}  // namespace

namespace {

// Runs check in a child process as a user without root's right to read any file (root reads a
// file of mode 000 all the same); its exit status, or -1 when no such user can be had.
int RunUnprivileged(const std::filesystem::path& dir, const std::function<int()>& check) {
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  if (root && ::chown(dir.c_str(), kNobody, kNobody) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) _exit(100);
    _exit(check());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

// A preference file that is there but may not be read is no fresh install: the run keeps its
// preferences in memory, says so once, and never writes over the file.
TEST(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  test::TempDir dir;
  const auto file = dir.path() / "preferences.txt";
  const int status = RunUnprivileged(dir.path(), [&] {
    {
      Preferences p(file);
      p.SetInt("EnergyCount", 3);
      p.SetInt("HasSeenIntro", 1);
    }
    std::filesystem::permissions(file, std::filesystem::perms::none);
    std::string text;
    {
      LogCapture log;
      Preferences p(file);
      p.SetInt("Sound", 0);
      if (p.GetInt("Sound", 1) != 0) return 1;  // still kept in memory
      if (p.Save()) return 2;
      if (log.errors() + log.warnings() != 1 || !log.Contains("keeps its preferences in memory")) return 3;
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    if (Preferences(file).GetInt("EnergyCount", 0) != 3) return 4;  // the file as it was
    return 0;
  });
  if (status < 0) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(status, 0) << "1: not kept in memory, 2: saved, 3: not said once, 4: written over";
}
