/*
 * Holds a span as one signed 64-bit count of ticks, so sums, differences and comparisons are plain
 * integer work. Spans built from a double are rounded to the nearest tick. The unit getters divide
 * that count and keep the remainder within the next larger unit, while the Total getters express
 * the whole span in one unit. Values and results must fit the count, about 10.6 million days
 * either way.
 */
#pragma once
// A length of time in 100-nanosecond ticks, with the usual whole-unit components (days, hours,
// minutes, seconds of the span, truncated towards zero) and fractional totals.
#include <compare>
#include <cstdint>

namespace engine {

class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }
  static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(Round(s * kTicksPerSecond)); }
  static constexpr TimeSpan FromMinutes(double m) { return TimeSpan(Round(m * kTicksPerMinute)); }
  static constexpr TimeSpan FromHours(double h) { return TimeSpan(Round(h * kTicksPerHour)); }
  static constexpr TimeSpan FromDays(double d) { return TimeSpan(Round(d * kTicksPerDay)); }

  constexpr int64_t ticks() const { return ticks_; }
  constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  // Division and remainder keep the sign, so minus 90 minutes reads as Hours() -1 and Minutes()
  // -30.
  constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  // Private and explicit, so a bare number can't become a span without its unit being named.
  constexpr explicit TimeSpan(int64_t t) : ticks_(t) {}
  // The cast cuts towards zero, so half a tick is first added away from zero: 2.5 becomes 3 and
  // -2.5 becomes -3.
  static constexpr int64_t Round(double v) { return static_cast<int64_t>(v < 0 ? v - 0.5 : v + 0.5); }
  int64_t ticks_ = 0;
};

}  // namespace engine
