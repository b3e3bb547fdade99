/*
 * Checks how ParseCommandLine turns an argument list into options or an error. Each test passes
 * its arguments through the Parse helper, then looks at the result: options is set on success, and
 * on refusal it is empty while error holds the reason. The accepted cases cover defaults, values
 * and range ends, and the later tests cover refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

using app::ParseCommandLine;

namespace {
app::ParseResult Parse(std::vector<const char*> args) {
  // Puts a program name in front, as in a real argv, so the tests list only the options. The
  // vector is taken by value, so the caller's list stays unchanged.
  args.insert(args.begin(), "pahpad");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(CommandLine, DefaultsDependOnTheMode) {
  // Without --headless the frame count is -1 and the size 540x960; with it the count is 600 and
  // each side doubles to 1080x1920.
  auto windowed = Parse({});
  ASSERT_TRUE(windowed.options);
  EXPECT_FALSE(windowed.options->headless);
  EXPECT_EQ(-1, windowed.options->frames);
  EXPECT_EQ(540, windowed.options->width);
  EXPECT_EQ(960, windowed.options->height);
  auto headless = Parse({"--headless"});
  ASSERT_TRUE(headless.options);
  EXPECT_EQ(600, headless.options->frames);
  EXPECT_EQ(1080, headless.options->width);
  EXPECT_EQ(1920, headless.options->height);
}

TEST(CommandLine, EveryOptionIsRead) {
  // The numbers differ from the headless defaults (120 against 600 frames, 720x1280 against
  // 1080x1920), so an ignored option would fail the checks below.
  auto r = Parse({"--headless", "--frames", "120", "--size", "720x1280", "--input", "in.txt", "--data-dir",
                  "/tmp/d", "--assets", "a", "--scene", "Main", "--screenshot", "s.png", "--dump-state",
                  "--physics-debug", "--level", "18"});
  // Stops the test here on a refusal, printing the reason, because the next line dereferences
  // options.
  ASSERT_TRUE(r.options) << r.error;
  const auto& o = *r.options;
  EXPECT_EQ(120, o.frames);
  EXPECT_EQ(720, o.width);
  EXPECT_EQ(1280, o.height);
  EXPECT_EQ("in.txt", o.inputFile);
  EXPECT_EQ("/tmp/d", o.dataDir);
  EXPECT_EQ("a", o.assetsDir);
  EXPECT_EQ("Main", o.scene);
  EXPECT_EQ("s.png", o.screenshot);
  EXPECT_TRUE(o.dumpState);
  EXPECT_TRUE(o.physicsDebug);
  EXPECT_EQ(18, o.level);
}

TEST(CommandLine, NowSetsTheHeadlessClockToTheSecond) {
  auto r = Parse({"--headless", "--now", "2026-03-20 23:59:00"});
  ASSERT_TRUE(r.options) << r.error;
  ASSERT_TRUE(r.options->now);
  EXPECT_EQ("2026-03-20 23:59:00", r.options->now->ToString());
  EXPECT_FALSE(Parse({"--headless"}).options->now);
}

TEST(CommandLine, TheLevelRunsFromTheFirstIndexToTheHighestASaveHolds) {
  for (long level : {0L, 9999L}) {
    // Parse receives only a pointer, so the string needs a name that keeps it alive through the
    // call.
    const std::string text = std::to_string(level);
    auto r = Parse({"--level", text.c_str()});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(level, r.options->level);
  }
  auto past = Parse({"--level", "10000"});
  EXPECT_FALSE(past.options);
  EXPECT_EQ("--level needs a level index from 0 to 9999", past.error);
}

TEST(CommandLine, BadArgumentsAreRefusedWithAReason) {
  // The date accepted with --headless earlier is refused here without it, and 2026-02-30 is well
  // formed but no real day.
  const std::vector<std::vector<const char*>> cases = {{"--frames"},
                                                       {"--frames", "ten"},
                                                       {"--frames", "-3"},
                                                       {"--size", "540"},
                                                       {"--size", "0x0"},
                                                       {"--size", "12x99999"},
                                                       {"--input"},
                                                       {"--whatever"},
                                                       {"--headless", "--now"},
                                                       {"--headless", "--now", "2026-02-30 10:00:00"},
                                                       {"--headless", "--now", "tomorrow"},
                                                       {"--now", "2026-03-20 23:59:00"},
                                                       {"--level"},
                                                       {"--level", "-1"},
                                                       {"--level", "x"}};
  for (const auto& c : cases) {
    auto r = Parse(c);
    EXPECT_FALSE(r.options) << c[0] << " " << c.back();
    // Only the presence of a reason is checked, so its wording can change freely.
    EXPECT_FALSE(r.error.empty());
  }
}

// A repeated option is refused, naming it: the run would otherwise take whichever came last.
TEST(CommandLine, AnOptionGivenTwiceIsRefused) {
  // Repeats count even when apart or with equal values, as with --seed, and -h counts as --help.
  // Each list must start with the repeated option, since the expected message is built from c[0].
  const std::vector<std::vector<const char*>> cases = {{"--frames", "1", "--frames", "2"},
                                                       {"--headless", "--headless"},
                                                       {"--seed", "1", "--headless", "--seed", "1"},
                                                       {"--help", "-h"},
                                                       {"--data-dir", "a", "--data-dir", "b"}};
  for (const auto& c : cases) {
    auto r = Parse(c);
    EXPECT_FALSE(r.options) << c[0];
    const std::string name = c[0] == std::string("--help") ? "--help" : c[0];
    EXPECT_EQ(r.error, name + " is given more than once");
  }
}
