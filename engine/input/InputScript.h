#pragma once
// Timed pointer events for headless runs and scenario tests. One event per line:
//
//   # comment
//   0.50 down 540 300        # seconds since start, action, x, y in pixels (origin bottom left)
//   0.60 move 600 420
//   1.20 up 600 420
//   1.30 down 100 100 1      # an optional finger id (0, the mouse, by default)
//   2.00 text رضا احمدی       # typed on the keyboard into the focused field (the rest of the line)
//
// Events must come in time order. A malformed line throws DataError with its line number; so do a
// file that is not a regular file, and a script over kMaxBytes or kMaxEvents.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Input;

// 32 bytes: a long script is held compactly; the typed texts live beside the events.
struct InputEvent {
  enum class Action : uint8_t { Down, Move, Up, Text };
  double time = 0;
  Vec2 position{0};
  int32_t fingerId = 0;
  Action action = Action::Down;
  uint32_t textIndex = 0;  // for Text: which of the script's texts
};

class InputScript {
 public:
  static InputScript Parse(const std::string& text, const std::string& fileLabel);
  static InputScript Load(const std::filesystem::path& file);
  // An hour of events at every frame is far below both.
  static constexpr size_t kMaxBytes = 16u << 20;
  static constexpr size_t kMaxEvents = 1'000'000;

  const std::vector<InputEvent>& events() const { return events_; }
  // The UTF-8 text a Text event types.
  const std::string& text(const InputEvent& e) const { return texts_[e.textIndex]; }
  bool finished() const { return next_ >= events_.size(); }
  // Feeds every event due by time (seconds since start) into input; typed text goes to typed
  // (dropped when it is empty).
  void FeedUntil(double time, Input& input, const std::function<void(const std::string&)>& typed = {});

 private:
  void Add(const InputEvent& e, const std::string& fileLabel, int lineNumber);

  std::vector<InputEvent> events_;
  std::vector<std::string> texts_;
  size_t next_ = 0;
};

}  // namespace engine
