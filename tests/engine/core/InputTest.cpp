// The input model and the scripted input that drives headless runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "support/TestEngine.h"

using namespace engine;

TEST(InputModel, PrimaryPointerPressHoldRelease) {
  Input in;
  in.PointerDown(0, {100, 200});
  // The down flag marks the press itself and lasts until the next EndFrame; the held state lasts
  // until PointerUp.
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_EQ(Vec2(100, 200), in.mousePosition());
  in.EndFrame();
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  in.PointerMove(0, {130, 180});
  EXPECT_FLOAT_EQ(3.0f, in.GetAxis("Mouse X"));  // 30 px times the 0.1 sensitivity
  // Movement keeps its sign: y goes from 200 to 180, and -20 px times 0.1 is -2.
  EXPECT_FLOAT_EQ(-2.0f, in.GetAxis("Mouse Y"));
  EXPECT_FLOAT_EQ(0, in.GetAxis("Vertical"));
  in.EndFrame();
  // EndFrame clears the movement, so a pointer at rest reads 0 in the next frame.
  EXPECT_FLOAT_EQ(0, in.GetAxis("Mouse X"));
  in.PointerUp(0, {130, 180});
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
  in.EndFrame();
  EXPECT_FALSE(in.GetMouseButtonUp(0));
}

TEST(InputModel, TapWithinOneFrameStillCountsAsAPress) {
  Input in;
  in.PointerDown(0, {5, 5});
  in.PointerUp(0, {5, 5});
  // Both flags must survive until EndFrame although the finger is already up; otherwise a tap
  // shorter than a frame would go unseen.
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  in.EndFrame();
  EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(InputModel, TouchesCarryFingerIdsAndPhases) {
  Input in;
  in.PointerDown(3, {10, 10});
  in.PointerDown(7, {50, 50});
  ASSERT_EQ(2, in.touchCount());
  EXPECT_EQ(TouchPhase::Began, in.GetTouch(0).phase);
  // Finger 3 went down before finger 7, so it is the primary pointer and stays so when the other
  // joins.
  EXPECT_EQ(3, in.primaryFingerId());
  in.EndFrame();
  EXPECT_EQ(TouchPhase::Stationary, in.FindTouch(3)->phase);
  in.PointerMove(7, {60, 55});
  EXPECT_EQ(TouchPhase::Moved, in.FindTouch(7)->phase);
  // Finger 7 went from (50, 50) to (60, 55).
  EXPECT_EQ(Vec2(10, 5), in.FindTouch(7)->deltaPosition);
  EXPECT_FLOAT_EQ(0, in.GetAxis("Mouse X"));  // only the primary pointer drives the axes
  in.PointerUp(3, {10, 10});
  EXPECT_EQ(TouchPhase::Ended, in.FindTouch(3)->phase);
  in.PointerCancel(7);
  EXPECT_EQ(TouchPhase::Canceled, in.FindTouch(7)->phase);
  in.EndFrame();
  // An ended or cancelled touch keeps its place and its last phase until EndFrame, so the frame in
  // which it goes can still see it.
  EXPECT_EQ(0, in.touchCount());
}

TEST(InputScriptFile, FeedsEventsAsTheirTimeComes) {
  InputScript s = InputScript::Parse(
      "# a tap and a drag\n0.0 down 10 20\n\n0.5 move 40 20  # drag right\n1.0 up 40 20\n", "t.txt");
  // Five lines give three events: the comment line and the blank one add none, and neither does
  // the text after '#' on the move line.
  ASSERT_EQ(3u, s.events().size());
  Input in;
  // Only the event at 0.0 is due by 0.1; the others wait in the script for a later call.
  s.FeedUntil(0.1, in);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  in.EndFrame();
  s.FeedUntil(0.6, in);
  EXPECT_FLOAT_EQ(3.0f, in.GetAxis("Mouse X"));
  EXPECT_FALSE(s.finished());
  // The end time is included: the event at exactly 1.0 is fed by this call, which finishes the
  // script.
  s.FeedUntil(1.0, in);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_TRUE(s.finished());
}

TEST(InputScriptFile, TypedTextGoesToItsSinkWithItsInnerSpaces) {
  // رضا احمدی, then a comment after it.
  InputScript s = InputScript::Parse(
      "0.0 down 10 20\n0.2 text  \u0631\u0636\u0627 \u0627\u062D\u0645\u062F\u06CC  # name\n0.4 text a\n",
      "t.txt");
  ASSERT_EQ(3u, s.events().size());
  Input in;
  std::vector<std::string> typed;
  auto sink = [&](const std::string& t) { typed.push_back(t); };
  s.FeedUntil(0.1, in, sink);
  // The pointer event at 0.0 does not go to the sink, and the first text is not due until 0.2.
  EXPECT_TRUE(typed.empty());
  s.FeedUntil(0.3, in, sink);
  ASSERT_EQ(1u, typed.size());
  // The spaces around the text and the comment after it are cut, while the single space between
  // the two words stays.
  EXPECT_EQ("\u0631\u0636\u0627 \u0627\u062D\u0645\u062F\u06CC", typed[0]);
  s.FeedUntil(1.0, in);  // no sink: dropped
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(1u, typed.size());
}

TEST(InputScriptFile, MalformedLinesNameTheirLine) {
  // Lines are counted from 1, after the file name that was given to Parse. In the last case the 0
  // is the optional finger id, so only the word after it is unexpected.
  const std::pair<const char*, const char*> cases[] = {
      {"0.1 down 1 1\nsoon up 1 1\n", "t.txt:2: expected a time"},
      {"0.1 press 1 1\n", "t.txt:1: expected down, move, up or text"},
      {"0.1 text   # nothing\n", "t.txt:1: expected the text to type"},
      {"0.5 text a\n0.2 text b\n", "t.txt:2: events must come in time order"},
      {"0.1 down 1\n", "t.txt:1: expected x and y"},
      {"0.5 down 1 1\n0.2 up 1 1\n", "t.txt:2: events must come in time order"},
      {"0.1 down 1 1 0 extra\n", "t.txt:1: unexpected 'extra'"},
  };
  for (auto [text, message] : cases) {
    try {
      InputScript::Parse(text, "t.txt");
      // Reached only when Parse does not throw. The failure is recorded without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(message)) << e.what();
    }
  }
}

TEST(InputScriptFile, TimesAndFingersOutsideTheirRangeAreRefused) {
  // A time of nan or inf would hold back every later event; a finger id past 32 bits would
  // quietly become another finger.
  const std::pair<const char*, const char*> cases[] = {
      {"0.1 down 1 1\nnan up 1 1\n", "t.txt:2: expected a finite time"},
      {"inf down 1 1\n", "t.txt:1: expected a finite time"},
      {"0.1 down 1 1\n-inf up 1 1\n", "t.txt:2: expected a finite time"},
      {"0.1 down 1 1 4294967296\n", "t.txt:1: expected a finger id"},
      {"0.1 down 1 1 99999999999999999999\n", "t.txt:1: expected a finger id"},
      {"0.1 down 1 1\n0.2 down 1 1 -1\n", "t.txt:2: expected a finger id"},
      {"0.1 down 1 1 2x\n", "t.txt:1: expected a finger id"},
  };
  // 4294967296 is 2^32, which cut to 32 bits would be finger 0.
  for (auto [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      InputScript::Parse(text, "t.txt");
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(message)) << e.what();
    }
  }
  // The edge that must still pass: 2147483647 is the largest signed 32-bit id, and a time may be
  // written with an exponent.
  InputScript edge = InputScript::Parse("0 down 1 1 2147483647\n1e3 up 1 1 2147483647\n", "t.txt");
  ASSERT_EQ(2u, edge.events().size());
  EXPECT_EQ(2147483647, edge.events()[0].fingerId);
  EXPECT_EQ(1000.0, edge.events()[1].time);
}

TEST(InputModel, FingersThatNeverLiftStayBoundedLikeOnAScreen) {
  Input in;
  for (int finger = 0; finger < 40000; ++finger) in.PointerDown(finger, {1, 1});
  // Touches past the bound are turned away rather than pushing out older ones, which is why finger
  // 0 is still the primary one.
  EXPECT_LE(in.touchCount(), 20);
  EXPECT_EQ(0, in.primaryFingerId());
  in.EndFrame();
  for (int frame = 0; frame < 60; ++frame) {
    // Most of these fingers were never taken in, and a move for such a finger must not add a
    // touch.
    for (int finger = 0; finger < 100; ++finger) in.PointerMove(finger, {2, 2});
    in.EndFrame();
  }
  EXPECT_LE(in.touchCount(), 20);
  // The fingers that were taken in still work; once they lift, new ones are taken in again.
  in.PointerMove(0, {50, 60});
  EXPECT_EQ(Vec2(50, 60), in.mousePosition());
  // The lifts include fingers that hold no touch; they must pass without effect, while finger 0
  // still reports its release.
  for (int finger = 0; finger < 40000; ++finger) in.PointerUp(finger, {2, 2});
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  in.EndFrame();
  EXPECT_EQ(0, in.touchCount());
  in.PointerDown(39999, {7, 7});
  // Finger 39999 was turned away while the list was full; with the list empty again it gets a
  // place.
  ASSERT_EQ(1, in.touchCount());
  EXPECT_EQ(39999, in.GetTouch(0).fingerId);
}

// A script is bounded in size and in events, each with a message that says so, and its events are
// held compactly (a million of them in 32 MB).
TEST(InputScriptFile, ScriptsAreBoundedAndHeldCompactly) {
  static_assert(sizeof(engine::InputEvent) <= 32);
  std::string lines;
  // All lines carry the same time: the order rule refuses only a time earlier than the one before.
  for (size_t i = 0; i < InputScript::kMaxEvents; ++i) lines += "1 move 5 5\n";
  // Exactly kMaxEvents is accepted; the one line added below is what goes over the bound.
  EXPECT_EQ(InputScript::Parse(lines, "t.txt").events().size(), InputScript::kMaxEvents);
  lines += "2 up 5 5\n";
  try {
    InputScript::Parse(lines, "t.txt");
    ADD_FAILURE() << "a script over the bound was read";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("more than 1000000 events"), std::string::npos) << e.what();
  }
  // Too large a file is refused before anything of it is read.
  test::TempDir dir;
  const std::filesystem::path big = dir.path() / "big.txt";
  dir.Write("big.txt", "");
  // Sets the length to one byte over the bound without building the content in memory.
  std::filesystem::resize_file(big, InputScript::kMaxBytes + 1);
  try {
    InputScript::Load(big);
    ADD_FAILURE() << "a script over the size bound was read";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 16777216 bytes"), std::string::npos) << e.what();
  }
  // A typed text still reaches its sink.
  InputScript typed = InputScript::Parse("0 text hello there\n", "t.txt");
  ASSERT_EQ(typed.events().size(), 1u);
  // The text is asked of the script, with the event as the key, not read from the event itself.
  EXPECT_EQ(typed.text(typed.events()[0]), "hello there");
}
