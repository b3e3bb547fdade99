// The pahpad binary end to end: a headless run and a broken scene file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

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
