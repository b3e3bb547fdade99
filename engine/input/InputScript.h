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
// Events must come in time order. A malformed line throws DataError with its line number.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Input;

struct InputEvent {
  enum class Action { Down, Move, Up, Text };
  double time = 0;
  Action action = Action::Down;
  Vec2 position{0};
  int fingerId = 0;
  std::string text;  // UTF-8, for Text
};

class InputScript {
 public:
  static InputScript Parse(const std::string& text, const std::string& fileLabel);
  static InputScript Load(const std::filesystem::path& file);

  const std::vector<InputEvent>& events() const { return events_; }
  bool finished() const { return next_ >= events_.size(); }
  // Feeds every event due by time (seconds since start) into input; typed text goes to typed
  // (dropped when it is empty).
  void FeedUntil(double time, Input& input, const std::function<void(const std::string&)>& typed = {});

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

}  // namespace engine
