#pragma once
// A local wall-clock date and time, stored as 100-nanosecond ticks since 0001-01-01 00:00:00 (the
// same count phone platforms use, so stored tick counts stay meaningful). No time zone is kept:
// a DateTime is what the device's clock showed.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/TimeSpan.h"

namespace engine {

class DateTime {
 public:
  // 0001-01-01 00:00:00, the earliest representable time.
  constexpr DateTime() = default;
  static constexpr DateTime MinValue() { return DateTime(); }
  // 9999-12-31 23:59:59.9999999.
  static DateTime MaxValue();
  // Null for ticks outside MinValue .. MaxValue.
  static std::optional<DateTime> FromTicks(int64_t ticks);
  // Null for a date or time that does not exist (2023-02-29, 24:00, year 0).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0);

  int64_t ticks() const { return ticks_; }
  int Year() const;
  int Month() const;  // 1 .. 12
  int Day() const;    // 1 .. 31
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  int DayOfYear() const;  // 1 .. 366
  // Midnight at the start of the same day.
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay); }
  TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks_ % TimeSpan::kTicksPerDay); }

  // Arithmetic clamps at MinValue and MaxValue rather than wrapping.
  DateTime operator+(TimeSpan d) const;
  DateTime operator-(TimeSpan d) const { return *this + (-d); }
  TimeSpan operator-(DateTime o) const { return TimeSpan::FromTicks(ticks_ - o.ticks_); }
  DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
  DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
  DateTime AddHours(double h) const { return *this + TimeSpan::FromHours(h); }
  DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }
  auto operator<=>(const DateTime&) const = default;

  // "yyyy-MM-dd HH:mm:ss": the text form that Parse reads back to the second.
  std::string ToString() const;
  // yyyy, MM, dd, HH, mm, ss and fff are replaced; everything else is copied.
  std::string Format(std::string_view pattern) const;
  // "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss" or "yyyy-MM-dd" (midnight), with optional
  // surrounding spaces; null for anything else or for a date that does not exist.
  static std::optional<DateTime> Parse(std::string_view text);

 private:
  explicit constexpr DateTime(int64_t ticks) : ticks_(ticks) {}
  void Civil(int& year, int& month, int& day) const;
  int64_t ticks_ = 0;
};

}  // namespace engine
