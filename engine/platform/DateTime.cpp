/*
 * Converts between calendar dates and a single tick count, and reads and writes dates as text. Two
 * day-number functions do the calendar work: DaysFromCivil serves FromParts, and CivilFromDays
 * serves Civil, on which the year, month and day getters and Format rely. Parse checks only the
 * layout and leaves the validity of the date to FromParts. Tick counts stay between 0 and
 * kMaxTicks, so plain division and remainder split them into days and time of day.
 */
#include "engine/platform/DateTime.h"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day falls at the year's end.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. 1 January 1970 gives 306, and with year 369 of era 4 the
  // final result is 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives era 4, year 369, day 306 and month index 10, which
// comes out as 1 January 1970.
constexpr void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365; otherwise the last days of a year could land
  // in the next one.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr int64_t kEpochDays = DaysFromCivil(1, 1, 1);  // 0001-01-01 in days since 1970
// The last tick before year 10000.
constexpr int64_t kMaxTicks = (DaysFromCivil(10000, 1, 1) - kEpochDays) * TimeSpan::kTicksPerDay - 1;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, as it indexes the table directly.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly count digits; signs and spaces fail. On failure out may hold a partial number.
bool Digits(std::string_view s, size_t at, size_t count, int& out) {
  if (at + count > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

DateTime DateTime::MaxValue() { return DateTime(kMaxTicks); }

std::optional<DateTime> DateTime::FromTicks(int64_t ticks) {
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
  // The month is tested before DaysInMonth uses it, so this order matters.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return std::nullopt;
  const int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
  return DateTime(days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                  minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                  millisecond * TimeSpan::kTicksPerMillisecond);
}

void DateTime::Civil(int& y, int& m, int& d) const {
  CivilFromDays(ticks_ / TimeSpan::kTicksPerDay + kEpochDays, y, m, d);
}

int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}

// 1 January 1970 is day 719162 since the start; adding 1 and taking the remainder by 7 gives 4, a
// Thursday.
int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
  const int y = Year();
  // FromParts cannot fail here, since the year comes from a valid date and 1 January always
  // exists.
  return static_cast<int>((ticks_ - FromParts(y, 1, 1)->ticks_) / TimeSpan::kTicksPerDay) + 1;
}

DateTime DateTime::operator+(TimeSpan d) const {
  const int64_t t = ticks_ + d.ticks();
  if (d.ticks() > 0 && t < ticks_) return MaxValue();  // overflow
  if (t < 0) return MinValue();
  if (t > kMaxTicks) return MaxValue();
  return DateTime(t);
}

std::string DateTime::ToString() const { return Format("yyyy-MM-dd HH:mm:ss"); }

// Scans left to right and has no way to escape a token, so the "mm" inside a word such as "comma"
// becomes the minutes. "yyyyMMdd" on 5 March 2024 gives 20240305.
std::string DateTime::Format(std::string_view p) const {
  int y, m, d;
  Civil(y, m, d);
  std::string out;
  char buf[16];
  for (size_t i = 0; i < p.size();) {
    auto is = [&](std::string_view token) { return p.substr(i, token.size()) == token; };
    if (is("yyyy")) {
      std::snprintf(buf, sizeof buf, "%04d", y);
      out += buf;
      i += 4;
    } else if (is("fff")) {
      std::snprintf(buf, sizeof buf, "%03d", Millisecond());
      out += buf;
      i += 3;
    } else if (is("MM") || is("dd") || is("HH") || is("mm") || is("ss")) {
      const int v = is("MM") ? m : is("dd") ? d : is("HH") ? Hour() : is("mm") ? Minute() : Second();
      std::snprintf(buf, sizeof buf, "%02d", v);
      out += buf;
      i += 2;
    } else {
      out += p[i++];
    }
  }
  return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int y, mo, d, h = 0, mi = 0, sec = 0;
  // Fixing the length first keeps the index reads below in range. It also turns away text with
  // fractions of a second.
  if (s.size() != 10 && s.size() != 19) return std::nullopt;
  if (!Digits(s, 0, 4, y) || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' || !Digits(s, 8, 2, d))
    return std::nullopt;
  if (s.size() == 19) {
    if ((s[10] != ' ' && s[10] != 'T') || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
        s[16] != ':' || !Digits(s, 17, 2, sec))
      return std::nullopt;
  }
  // "2023-02-29" passes the layout checks and is rejected here.
  return FromParts(y, mo, d, h, mi, sec);
}

}  // namespace engine
