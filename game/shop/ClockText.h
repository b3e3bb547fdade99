#pragma once
// A countdown as the shop's timers show it: hours (days left out), minutes and seconds, two
// digits each, "HH:MM:SS", Western digits.
#include <cstdio>
#include <string>

#include "engine/platform/TimeSpan.h"

namespace game {

inline std::string ClockText(engine::TimeSpan left) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
  return buf;
}

}  // namespace game
