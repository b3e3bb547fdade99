#pragma once
// The engine's log: one line per message on stderr, or into a sink that tests install. Any thread
// may write to it.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  template <class... A>
  static void Info(const A&... parts) {
    Write(LogLevel::Info, Concat(parts...));
  }
  template <class... A>
  static void Warn(const A&... parts) {
    Write(LogLevel::Warning, Concat(parts...));
  }
  template <class... A>
  static void Error(const A&... parts) {
    Write(LogLevel::Error, Concat(parts...));
  }
  // Logs a warning only the first time this key is seen in the run.
  template <class... A>
  static void WarnOnce(const std::string& key, const A&... parts) {
    if (FirstTime(key)) Write(LogLevel::Warning, Concat(parts...));
  }

  static void Write(LogLevel level, std::string_view message);
  // Replaces the sink; returns the previous one. An empty sink restores stderr.
  static Sink SetSink(Sink sink);
  // Messages below this level are dropped (Info by default).
  static void SetMinLevel(LogLevel level);

  template <class... A>
  static std::string Concat(const A&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
  }

 private:
  static bool FirstTime(const std::string& key);
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::string& text() const { return text_; }
  int warnings() const { return warnings_; }
  int errors() const { return errors_; }
  bool Contains(std::string_view s) const { return text_.find(s) != std::string::npos; }

 private:
  Log::Sink previous_;
  std::string text_;
  int warnings_ = 0;
  int errors_ = 0;
};

}  // namespace engine
