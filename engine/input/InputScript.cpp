#include "engine/input/InputScript.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Reflection.h"
#include "engine/input/Input.h"

namespace engine {

InputScript InputScript::Parse(const std::string& text, const std::string& fileLabel) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first)) continue;  // blank or comment-only
    InputEvent e;
    std::string action;
    try {
      size_t used = 0;
      e.time = std::stod(first, &used);
      if (used != first.size()) throw std::invalid_argument(first);
    } catch (const std::exception&) {
      throw DataError(fileLabel, lineNumber, "expected a time in seconds, got '" + first + "'");
    }
    if (!(fields >> action) || (action != "down" && action != "move" && action != "up"))
      throw DataError(fileLabel, lineNumber, "expected down, move or up after the time");
    e.action = action == "down"   ? InputEvent::Action::Down
               : action == "move" ? InputEvent::Action::Move
                                  : InputEvent::Action::Up;
    if (!(fields >> e.position.x >> e.position.y))
      throw DataError(fileLabel, lineNumber, "expected x and y in pixels after '" + action + "'");
    if (!(fields >> e.fingerId)) {
      e.fingerId = 0;
      if (!fields.eof()) throw DataError(fileLabel, lineNumber, "expected an optional finger id at the end");
    }
    std::string extra;
    fields.clear();
    if (fields >> extra)
      throw DataError(fileLabel, lineNumber, "unexpected '" + extra + "' at the end of the line");
    if (!script.events_.empty() && e.time < script.events_.back().time)
      throw DataError(fileLabel, lineNumber, "events must come in time order");
    script.events_.push_back(e);
  }
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.string(), 0, "cannot read the file");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

void InputScript::FeedUntil(double time, Input& input) {
  while (next_ < events_.size() && events_[next_].time <= time + 1e-9) {
    const InputEvent& e = events_[next_++];
    switch (e.action) {
      case InputEvent::Action::Down:
        input.PointerDown(e.fingerId, e.position);
        break;
      case InputEvent::Action::Move:
        input.PointerMove(e.fingerId, e.position);
        break;
      case InputEvent::Action::Up:
        input.PointerUp(e.fingerId, e.position);
        break;
    }
  }
}

}  // namespace engine
