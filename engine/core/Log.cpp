/*
 * Sends each message either to an installed sink or to stderr, under one lock that also covers
 * swapping the sink and the set of seen keys. LogCapture swaps in a sink of its own and puts the
 * old one back when it ends.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
LogLevel g_minLevel = LogLevel::Info;
// Background loads and the audio streaming thread may log too.
std::recursive_mutex& LogMutex() {
  static std::recursive_mutex m;
  return m;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  // The sink runs with the lock held; the mutex is recursive, so a sink may log again from the
  // same thread.
  std::lock_guard<std::recursive_mutex> lock(LogMutex());
  if (level < g_minLevel) return;
  if (auto& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A string_view need not end in a null, hence the explicit length.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard<std::recursive_mutex> lock(LogMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetMinLevel(LogLevel level) { g_minLevel = level; }

bool Log::FirstTime(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(LogMutex());
  static std::unordered_set<std::string> seen;
  return seen.insert(key).second;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) ++warnings_;
    if (level == LogLevel::Error) ++errors_;
    text_.append(m);
    text_.push_back('\n');
  });
}

// Nested captures must end in reverse order, as each restores the sink it replaced.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

}  // namespace engine
