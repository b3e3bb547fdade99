// Dates and times: calendar fields, arithmetic, the text form and the settable clock.
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Checks calendar arithmetic, the text form and the engine's clock against dates with known
// answers. At builds the expected values and dereferences the result unchecked, so it must be
// given real dates; impossible ones are tested through FromParts, which returns an empty result.
// DateTime counts ticks from the first day of year one, and differences come back as a TimeSpan.
// The clock tests go through the clock's modes: system time, a fixed time, and a time that follows
// stepped frames.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *DateTime::FromParts(y, mo, d, h, mi, s);
}

TEST(ClockTest, TicksCountFromTheFirstDayOfYearOne) {
  EXPECT_EQ(At(1, 1, 1).ticks(), 0);
  EXPECT_EQ(At(1, 1, 2).ticks(), TimeSpan::kTicksPerDay);
  // 1970-01-01 is 62135596800 seconds after 0001-01-01 on every platform that counts this way.
  EXPECT_EQ(At(1970, 1, 1).ticks(), 621355968000000000LL);
  // A leap day late in the evening puts every field away from its default, so a mix-up between
  // fields would show.
  auto back = DateTime::FromTicks(At(2024, 2, 29, 23, 59, 58).ticks());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Year(), 2024);
  EXPECT_EQ(back->Month(), 2);
  EXPECT_EQ(back->Day(), 29);
  EXPECT_EQ(back->Hour(), 23);
  EXPECT_EQ(back->Minute(), 59);
  EXPECT_EQ(back->Second(), 58);
  EXPECT_EQ(back->DayOfWeek(), 4);  // a Thursday
  // January's 31 days plus 29 make 60; the count starts at 1.
  EXPECT_EQ(back->DayOfYear(), 60);
  // Values one tick outside either end of the range are refused, not clamped as the arithmetic
  // further down is.
  EXPECT_FALSE(DateTime::FromTicks(-1));
  EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxValue().ticks() + 1));
}

TEST(ClockTest, RefusesDatesThatDoNotExist) {
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
  // Years divisible by 100 are leap years only if 400 divides them too: 2000 is one, 1900 is not.
  EXPECT_TRUE(DateTime::FromParts(2000, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2024, 4, 31));
  EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
}

TEST(ClockTest, ArithmeticCrossesMonthsYearsAndLeapDays) {
  EXPECT_EQ(At(2024, 2, 28, 23, 30).AddMinutes(60), At(2024, 2, 29, 0, 30));
  EXPECT_EQ(At(2023, 12, 31, 23, 59, 59).AddSeconds(1), At(2024, 1, 1));
  EXPECT_EQ(At(2024, 3, 1).AddDays(-1), At(2024, 2, 29));
  const TimeSpan left = At(2024, 5, 1, 11, 0, 0) - At(2024, 5, 1, 10, 59, 30);
  EXPECT_EQ(left.TotalSeconds(), 30);
  const TimeSpan d = At(2024, 5, 3, 1, 2, 3) - At(2024, 5, 1);
  // These are the parts of the span, not totals: 2 days, 1 hour, 2 minutes and 3 seconds, so Hours
  // gives 1 and not 49.
  EXPECT_EQ(d.Days(), 2);
  EXPECT_EQ(d.Hours(), 1);
  EXPECT_EQ(d.Minutes(), 2);
  EXPECT_EQ(d.Seconds(), 3);
  EXPECT_EQ(At(2024, 5, 3, 13, 14, 15).Date(), At(2024, 5, 3));
  EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());  // clamps, never wraps
  EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
}

TEST(ClockTest, TheTextFormRoundTripsToTheSecond) {
  const DateTime samples[] = {At(1, 1, 1), At(2024, 2, 29, 23, 59, 59), At(2025, 12, 31, 0, 0, 1),
                              At(9999, 12, 31, 23, 59, 59)};
  for (const DateTime& t : samples) {
    SCOPED_TRACE(t.ToString());
    auto back = DateTime::Parse(t.ToString());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);
  }
  // Sub-second parts are dropped by the text form, nothing else.
  DateTime fine = At(2024, 7, 1, 8, 9, 10) + TimeSpan::FromTicks(1234567);
  // At ten million ticks a second, 1234567 ticks are about 0.12 s, which the text drops.
  EXPECT_EQ(*DateTime::Parse(fine.ToString()), At(2024, 7, 1, 8, 9, 10));
  EXPECT_EQ(At(2024, 7, 1, 8, 9, 10).ToString(), "2024-07-01 08:09:10");
  EXPECT_EQ(At(2024, 7, 1).Format("yyyy-MM-dd"), "2024-07-01");
  EXPECT_EQ(*DateTime::Parse("2024-07-01"), At(2024, 7, 1));
  EXPECT_EQ(*DateTime::Parse("2024-07-01T08:09:10"), At(2024, 7, 1, 8, 9, 10));
  // Out-of-range fields are refused, not carried over into the next month or day. Digits must be
  // padded, a time needs its seconds, and a bare tick count is not a date.
  for (const char* bad : {"", "yesterday", "2024-13-01", "2024-02-30 00:00:00", "2024-07-01 25:00:00",
                          "2024-7-1", "2024-07-01 08:09", "638450000000000000"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DateTime::Parse(bad));
  }
}

TEST(ClockTest, TestsSetAndAdvanceTheClock) {
  test::TestEngine e;
  Clock& clock = Clock::Of(*e);
  EXPECT_FALSE(clock.isSet());
  // Read before the clock's own time, so the two can be compared without a race; the five seconds
  // leave room for a slow machine.
  const DateTime before = Clock::SystemNow();
  const DateTime now = clock.Now();
  EXPECT_LE(before, now);
  EXPECT_LT((now - before).TotalSeconds(), 5);
  EXPECT_GT(now.Year(), 2000);

  clock.Set(At(2024, 5, 1, 10, 0, 0));
  e.Frames(10);
  EXPECT_EQ(clock.Now(), At(2024, 5, 1, 10, 0, 0));  // a set clock stands still
  // 59.5 minutes are 59 minutes and 30 seconds, so fractions must survive the conversion.
  clock.Advance(TimeSpan::FromMinutes(59.5));
  EXPECT_EQ(clock.Now(), At(2024, 5, 1, 10, 59, 30));
  EXPECT_EQ(clock.Today(), At(2024, 5, 1));
  clock.UseSystemTime();
  EXPECT_GT(clock.Now(), At(2024, 5, 1, 10, 59, 30));
  // Asking again for the same engine gives the same clock, so a time set in one place is seen
  // everywhere.
  EXPECT_EQ(&Clock::Of(*e), &clock);
}

TEST(ClockTest, AFollowingClockMovesWithTheRealSecondsOfSteppedFrames) {
  test::TestEngine e;
  Clock& clock = Clock::Of(*e);
  e.Frames(30);  // frames before the clock is set do not count
  clock.FollowFrames(At(2026, 3, 20, 23, 59, 0));
  EXPECT_TRUE(clock.followsFrames());
  EXPECT_EQ(clock.Now(), At(2026, 3, 20, 23, 59, 0));
  e->time().timeScale = 0;  // a paused game does not stop the calendar
  // 5400 frames at 60 a second are 90 s, which carries 23:59:00 past midnight to 00:00:30. The
  // text drops fractions, so a sum of frame times falling even slightly short would read 00:00:29.
  e.Frames(90 * 60);
  EXPECT_EQ(clock.Now().ToString(), "2026-03-21 00:00:30");
  EXPECT_EQ(clock.Today(), At(2026, 3, 21));
  clock.Advance(TimeSpan::FromMinutes(15));  // a jump keeps it following
  e.Frames(60);
  // 00:00:30 plus the 15-minute jump plus 60 frames, one second, gives 00:15:31.
  EXPECT_EQ(clock.Now().ToString(), "2026-03-21 00:15:31");
  // Set ends the following, so the 60 frames after it leave the time unchanged.
  clock.Set(At(2026, 3, 22));
  e.Frames(60);
  EXPECT_EQ(clock.Now(), At(2026, 3, 22));
  EXPECT_FALSE(clock.followsFrames());
}

}  // namespace
