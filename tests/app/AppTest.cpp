// The pahpad binary end to end: a headless run, broken files, a second instance, screenshots.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEngine.h"

namespace {

struct RunResult {
  int status = -1;
  std::string out;  // stdout and stderr together
};

RunResult RunPahpad(const std::string& args) {
  RunResult r;
  std::string command = std::string(PAHPAD_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// The state dump at the end of a run's output (the last line that starts with '{').
std::string DumpOf(const RunResult& r) {
  const size_t open = r.out.rfind("\n{");
  return open == std::string::npos ? std::string() : r.out.substr(open + 1);
}

// The number that follows key in text; NaN when the key is missing.
double NumberAfter(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

}  // namespace

TEST(AppBinary, HeadlessRunPrintsItsStateAsJson) {
  test::TempDir data;
  RunResult r =
      RunPahpad("--headless --scene MainMenu --frames 120 --dump-state --data-dir " + data.path().string());
  ASSERT_EQ(0, r.status) << r.out;
  size_t open = r.out.rfind("\n{");
  std::string json = r.out.substr(open == std::string::npos ? 0 : open + 1);
  EXPECT_EQ('{', json.front()) << r.out;
  EXPECT_NE(std::string::npos, json.find("\"frame\":120")) << json;
  EXPECT_NE(std::string::npos, json.find("\"scene\":\"MainMenu\"")) << json;
  EXPECT_NE(std::string::npos, json.find("\"objects\":")) << json;
  EXPECT_NE(std::string::npos, json.find("\"time\":2")) << json;  // 120 frames of 1/60 s
}

TEST(AppBinary, NowStartsTheClockThatFollowsTheSimulatedFrames) {
  test::TempDir data;
  RunResult r = RunPahpad("--headless --frames 150 --dump-state --now \"2026-03-20 23:59:58\" --data-dir " +
                          data.path().string());
  ASSERT_EQ(0, r.status) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\"now\":\"2026-03-21 00:00:00\"")) << r.out;  // 150 frames: 2.5 s
}

// The challenges part of a state dump: {"lastLoginDate":...,"missions":[...]}.
std::string Challenges(const std::string& out) {
  const size_t at = out.rfind("\"challenges\":");
  if (at == std::string::npos) return "<none>";
  return out.substr(at, out.find("]}", at) + 2 - at);
}

TEST(AppBinary, TheDaysChallengesLastUntilMidnightOfTheSimulatedClock) {
  test::TempDir data;
  // Past the first level, whose tutorial keeps the challenges tab locked.
  const std::string common =
      "--headless --scene MainMenu --level 1 --dump-state --data-dir " + data.path().string();
  RunResult first = RunPahpad(common + " --frames 30 --now \"2026-03-20 23:59:00\"");
  ASSERT_EQ(0, first.status) << first.out;
  const std::string set = Challenges(first.out);
  EXPECT_NE(std::string::npos, set.find("\"lastLoginDate\":\"2026-03-20\"")) << set;
  RunResult again = RunPahpad(common + " --frames 30 --now \"2026-03-20 23:59:40\"");
  EXPECT_EQ(Challenges(again.out), set);  // a restart on the same day keeps the set
  // A run that crosses midnight, then opens the challenges tab.
  auto taps = data.Write("taps.txt", "14.0 down 935 100\n14.1 up 935 100\n");
  RunResult late = RunPahpad(common + " --frames 900 --now \"2026-03-20 23:59:50\" --input " + taps.string());
  ASSERT_EQ(0, late.status) << late.out;
  EXPECT_NE(std::string::npos, Challenges(late.out).find("\"lastLoginDate\":\"2026-03-21\"")) << late.out;
  EXPECT_NE(std::string::npos, Challenges(late.out).find("\"progress\":0")) << late.out;
}

// Without --scene the game starts on the loading screen, which hands over to the menu after its
// 3 s, and the autopilot goes on from there into missions: a fresh install's first one is the
// tutorial, after the intro film (skipped once its button shows, 10 s in).
TEST(AppBinary, AFreshRunGoesFromTheLoadingScreenToTheMenuAndIntoAMission) {
  test::TempDir data;
  RunResult early = RunPahpad("--headless --frames 90 --dump-state --data-dir " + data.path().string());
  ASSERT_EQ(0, early.status) << early.out;
  EXPECT_NE(std::string::npos, early.out.find("\"scene\":\"Loading\"")) << early.out;
  EXPECT_NEAR(1.5, NumberAfter(early.out, "\"elapsed\":"), 0.01) << early.out;
  EXPECT_NEAR(0.5, NumberAfter(early.out, "\"bar\":"), 0.01) << early.out;

  test::TempDir fresh;
  RunResult played =
      RunPahpad("--headless --autopilot --frames 3000 --dump-state --data-dir " + fresh.path().string());
  ASSERT_EQ(0, played.status) << played.out;
  EXPECT_NE(std::string::npos, played.out.find("\"scene\":\"MainMenu\"")) << played.out;
  EXPECT_EQ(std::string::npos, played.out.find("\"loading\":")) << played.out;
  EXPECT_NE(std::string::npos, played.out.find("\"settings\":{")) << played.out;
  // At least the first mission was won on the way.
  EXPECT_EQ(std::string::npos, played.out.find("\"missionsCompleted\":0")) << played.out;
}

TEST(AppBinary, TheLevelFlagHoldsOnARunThatStartsOnTheLoadingScreen) {
  test::TempDir data;
  // 400 frames: the loading screen's 3 s, then the main scene on the chosen level.
  RunResult r =
      RunPahpad("--headless --level 3 --frames 400 --dump-state --data-dir " + data.path().string());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string json = DumpOf(r);
  EXPECT_NE(json.find("\"scene\":\"MainMenu\""), std::string::npos) << json.substr(0, 200);
  EXPECT_NE(json.find("\"level\":{\"index\":3,"), std::string::npos) << json.substr(0, 2000);
}

TEST(AppBinary, ScriptedTapsReachTheDemoScene) {
  test::TempDir data;
  auto input = data.Write("taps.txt", "0.1 down 500 900\n0.2 up 500 900\n0.5 down 10 10\n0.6 up 10 10\n");
  RunResult r = RunPahpad("--headless --scene Demo --frames 60 --dump-state --input " + input.string() +
                          " --data-dir " + data.path().string());
  ASSERT_EQ(0, r.status) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\"presses\":2")) << r.out;
}

TEST(AppBinary, BrokenSceneFileGivesOneLineAndStatusTwo) {
  test::TempDir assets;
  assets.Write("scenes/scenes.yaml", "scenes: [Main]\n");
  assets.Write("scenes/Main.yaml", "objects:\n  - name: A\n    position: [1, two, 3]\n");
  RunResult r = RunPahpad("--headless --frames 5 --assets " + assets.path().string());
  EXPECT_EQ(2, r.status) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("Main.yaml:3: expected a list of 3 numbers")) << r.out;
  EXPECT_EQ(1, std::count(r.out.begin(), r.out.end(), '\n')) << r.out;
}

namespace {

// Starts the game in the background; its pid.
pid_t StartPahpad(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<const char*> argv{PAHPAD_BINARY};
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(PAHPAD_BINARY, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  return pid;
}

bool WaitForFile(const std::filesystem::path& file) {
  for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(file);
}

}  // namespace

TEST(AppBinary, ASecondInstanceOnTheSameDataFolderRefusesToStart) {
  test::TempDir data;
  const pid_t first =
      StartPahpad({"--headless", "--frames", "100000000", "--data-dir", data.path().string()});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitForFile(data.path() / "PlayerData.dat"));
  RunResult second = RunPahpad("--headless --frames 5 --data-dir " + data.path().string());
  EXPECT_EQ(2, second.status) << second.out;
  EXPECT_NE(std::string::npos, second.out.find("in use by another instance")) << second.out;
  // SIGTERM ends the first as its last frame would: status 0, the save written.
  kill(first, SIGTERM);
  int status = 0;
  ASSERT_EQ(first, waitpid(first, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The folder is free again.
  EXPECT_EQ(0, RunPahpad("--headless --frames 5 --data-dir " + data.path().string()).status);
}

// Every screenshot that cannot be written is refused before any frame runs, with status 2 and
// the reason, and leaves nothing behind (no folder, no file, nothing through a link).
TEST(AppBinary, AScreenshotThatCannotBeWrittenIsRefusedBeforeAnyFrame) {
  test::TempDir data;
  data.Write("notes.txt", "a file, not a folder");
  std::filesystem::create_symlink(data.path() / "gone" / "x.png", data.path() / "dangling.png");
  std::filesystem::create_directories(data.path() / "locked");
  std::filesystem::permissions(data.path() / "locked",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  struct Case {
    std::string path;
    const char* message;
  };
  std::vector<Case> cases = {
      {(data.path() / "no" / "such" / "folder" / "x.png").string(), "does not exist"},
      {data.path().string(), "is a folder"},
      {(data.path() / "notes.txt" / "x.png").string(), "notes.txt is not a folder"},
      // Longer than any file name may be (255 bytes), for every user.
      {(data.path() / (std::string(300, 'a') + ".png")).string(), "cannot be written: File name too long"},
      // A link to a file in a folder that does not exist: nothing is made at either end.
      {(data.path() / "dangling.png").string(), "cannot be written: No such file or directory"},
  };
  if (::geteuid() != 0)  // root writes into a read-only folder
    cases.push_back({(data.path() / "locked" / "x.png").string(), "cannot be written: Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RunResult r = RunPahpad("--headless --frames 2 --screenshot " + c.path + " --data-dir " +
                            (data.path() / "save").string());
    EXPECT_EQ(2, r.status) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(c.message)) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("loaded")) << r.out;  // no scene was loaded
  }
  std::filesystem::permissions(data.path() / "locked", std::filesystem::perms::owner_all);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
    left.push_back(entry.path().lexically_relative(data.path()).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"dangling.png", "locked", "notes.txt"}), left);
}

TEST(AppBinary, AnEmptyDataFolderIsRefused) {
  RunResult r = RunPahpad("--headless --frames 2 --data-dir ''");
  EXPECT_EQ(2, r.status) << r.out;
  // One line: what is wrong, and where the options are listed.
  EXPECT_EQ("pahpad: --data-dir needs a folder (pahpad --help lists the options)\n", r.out);
}

// The sanitizer build's own runs: the GL driver's exit allocations are excused, nothing else, so
// a report from a run of the game is always one of ours.
TEST(AppBinary, ASanitizerRunOfTheGameReportsNothing) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "not a sanitizer build";
#endif
  test::TempDir data;
  RunResult r = RunPahpad("--headless --frames 3 --screenshot " + (data.path() / "x.png").string() +
                          " --data-dir " + data.path().string());
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("Sanitizer")) << r.out;
}

// The autopilot on the stand-in ad service and a set clock: missions played, the end-screen bonus
// watched to the end, a purchase in the shop, the free diamond locked for an hour from the set
// clock, and the special offer seen and closed once its close button showed.
TEST(AppBinary, AnAutopilotRunPlaysTakesTheBonusShopsAndSeesAnOffer) {
  test::TempDir data;
  RunResult r = RunPahpad(
      "--headless --autopilot --seed 3 --frames 12000 --dump-state --now \"2026-03-20 10:00:00\" "
      "--data-dir " +
      data.path().string());
  ASSERT_EQ(0, r.status) << r.out;
  const std::string json = DumpOf(r);
  ASSERT_FALSE(json.empty()) << r.out;
  auto count = [&json](const std::string& key) {
    const size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + key.size() + 3);
  };
  EXPECT_GE(count("missionsPlayed"), 2) << json;
  EXPECT_GE(count("bonusesTaken"), 1) << json;
  EXPECT_GE(count("purchases"), 1) << json;
  EXPECT_EQ(count("offersSeen"), 1) << json;
  EXPECT_EQ(count("offersClosed"), 1) << json;
  EXPECT_NE(std::string::npos, json.find("\"lastPlacement\":\"rewardedVideo\",\"lastRewardEarned\":true"))
      << json;
  // The free diamond was taken in the first minutes: locked until an hour after.
  EXPECT_NE(std::string::npos, json.find("\"freeDiamondUnlockTime\":\"2026-03-20 11:0")) << json;
}

TEST(AppBinary, AnAutopilotRunThatWinsAPromotionSeesTheCeremonyOnce) {
  test::TempDir data;
  RunResult r = RunPahpad(
      "--headless --autopilot --frames 8000 --dump-state --now \"2026-03-20 10:00:00\" "
      "--data-dir " +
      data.path().string());
  ASSERT_EQ(0, r.status) << r.out;
  const std::string json = DumpOf(r);
  ASSERT_FALSE(json.empty()) << r.out;
  EXPECT_GE(NumberAfter(json, "\"missionsCompleted\":"), 3) << json;
  EXPECT_LT(NumberAfter(json, "\"missionsCompleted\":"), 10) << json;  // one promotion only
  EXPECT_EQ(NumberAfter(json, "\"promotionsClosed\":"), 1) << json;
  EXPECT_NE(std::string::npos, json.find("\"pendingPromotion\":-1")) << json;
}

TEST(AppBinary, ANameTypedByTheInputScriptIsFilteredAndStored) {
  test::TempDir data;
  // The name chip over the launch site, the name field, a name with a Latin slip, then save.
  auto input = data.Write("name.txt",
                          "6.0 down 540 1810\n6.05 up 540 1810\n6.5 down 540 760\n6.55 up 540 760\n"
                          "7.0 text \u0631\u0636\u0627x\n7.5 down 755 500\n7.55 up 755 500\n");
  // Past the first level: a fresh install's intro film would cover the chip.
  RunResult r = RunPahpad("--headless --scene MainMenu --level 1 --frames 500 --dump-state --input " +
                          input.string() + " --data-dir " + data.path().string());
  ASSERT_EQ(0, r.status) << r.out;
  // رضا as stored (logical order) and as shown (shaped, reversed).
  EXPECT_NE(std::string::npos, r.out.find("\"storedName\":\"\u0631\u0636\u0627\"")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\"displayName\":\"\uFE8E\uFEBF\uFEAD\"")) << r.out;
}

namespace {

// The game's asset folder as links to its files, for a test to damage one entry of it.
std::filesystem::path LinkedAssets(const test::TempDir& dir) {
  const std::filesystem::path root = dir.path() / "assets";
  const std::filesystem::path source = PAHPAD_ASSETS_DIR;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    const std::filesystem::path to = root / entry.path().lexically_relative(source);
    if (entry.is_directory())
      std::filesystem::create_directories(to);
    else
      std::filesystem::create_symlink(entry.path(), to);
  }
  return root;
}

}  // namespace

// A file the game cannot run without, missing or broken, stops the start with one line and
// status 2, before the first frame (and without a crash at exit); an optional one is named in the
// log and left out.
TEST(AppBinary, ADamagedAssetFolderStopsTheStartOrLeavesTheFileOut) {
  enum Damage { kMissing, kFifo, kLoop, kFolder, kTruncated };
  struct Case {
    const char* file;
    Damage damage;
    const char* args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"shaders/Hidden/Blit.shader", kMissing, "--screenshot", 2,
       "the built-in shader shaders/Hidden/Blit.shader does not exist"},
      {"shaders/Hidden/Blit.shader", kFifo, "--screenshot", 2, "Blit.shader is a FIFO, not a file"},
      {"shaders/Lit.shader", kLoop, "--screenshot", 2, "Lit.shader cannot be read: Too many levels"},
      {"fonts/Vazirmatn-Regular.ttf", kFifo, "", 2, "Vazirmatn-Regular.ttf is a FIFO, not a file"},
      {"scenes/MainMenu.yaml", kLoop, "", 2, "Too many levels of symbolic links"},
      {"scenes/scenes.yaml", kFifo, "", 2, "scenes.yaml: is a FIFO, not a file"},
      {"scenes/MainMenu.yaml", kTruncated, "", 2, "the main scene has no SaveManager"},
      {"sprites/tutorial/finger.png", kFolder, "--screenshot", 0, "finger.png' is a folder, not a file"},
      {"Resources/World/Materials/Window.mat", kFifo, "--screenshot", 0, "Window.mat: is a FIFO, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.damage));
    test::TempDir dir;
    const std::filesystem::path assets = LinkedAssets(dir);
    const std::filesystem::path file = assets / c.file;
    const std::filesystem::path real = std::filesystem::read_symlink(file);
    std::filesystem::remove(file);
    switch (c.damage) {
      case kMissing:
        break;
      case kFifo:
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        break;
      case kLoop:
        std::filesystem::create_symlink(file.filename(), file);
        break;
      case kFolder:
        std::filesystem::create_directories(file);
        break;
      case kTruncated: {
        // Cut where it still parses: one object, none of the managers.
        std::ifstream in(real);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        dir.Write("assets/" + std::string(c.file), text.substr(0, text.find("\n  - name:", 1)) + "\n");
        break;
      }
    }
    const std::string shot =
        std::string(c.args) == "--screenshot" ? " --screenshot " + (dir.path() / "x.png").string() : "";
    RunResult r = RunPahpad("--headless --scene MainMenu --frames 3 --dump-state --assets " +
                            assets.string() + " --data-dir " + (dir.path() / "data").string() + shot);
    EXPECT_EQ(c.status, r.status) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(c.message)) << r.out;
    if (c.status == 2) {
      EXPECT_EQ(std::string::npos, r.out.find("{\"")) << r.out;  // no frame ran, so no state
    } else {
      EXPECT_NE(std::string::npos, DumpOf(r).find("\"save\"")) << r.out;  // the dump is whole
    }
  }
}

// An input script that is no regular file, or too large, is refused with one line and status 2.
TEST(AppBinary, AnInputScriptThatIsNoFileIsRefused) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "folder");
  for (auto [input, message] : {std::pair{(dir.path() / "folder").string(), "is a folder, not a file"},
                                std::pair{std::string("/dev/zero"), "is a device, not a file"}}) {
    SCOPED_TRACE(input);
    RunResult r =
        RunPahpad("--headless --frames 3 --input " + input + " --data-dir " + (dir.path() / "d").string());
    EXPECT_EQ(2, r.status) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(message)) << r.out;
  }
}

TEST(AppBinary, ARepeatedOptionIsRefused) {
  RunResult r = RunPahpad("--headless --frames 1 --frames 2");
  EXPECT_EQ(2, r.status) << r.out;
  EXPECT_EQ("pahpad: --frames is given more than once (pahpad --help lists the options)\n", r.out);
}

// A screenshot whose write falls short (a full disk) ends the run with status 1 and leaves no
// file of its name, nor a temporary one.
TEST(AppBinary, AScreenshotOnAFullDiskFailsAndLeavesNoPartialFile) {
  test::TempDir dir;
  const std::filesystem::path small = dir.path() / "small";
  std::filesystem::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here";
  RunResult r = RunPahpad("--headless --scene Demo --frames 2 --screenshot " + (small / "shot.png").string() +
                          " --data-dir " + (dir.path() / "data").string());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(small))
    left.push_back(entry.path().filename());
  ::umount2(small.c_str(), MNT_DETACH);
  EXPECT_EQ(1, r.status) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("could not be written")) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("wrote")) << r.out;
  EXPECT_TRUE(left.empty()) << left.front();
}
