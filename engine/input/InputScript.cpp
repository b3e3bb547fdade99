/*
 * Turns a text of timed pointer and typing events into a time-ordered list and replays it into an
 * Input as time passes. Load reads the file under a size limit and hands its text to Parse, which
 * checks it line by line and passes each event to Add, the place where order and count are
 * enforced. FeedUntil then walks the list with a cursor that only moves forward, so an event is
 * delivered once, and its early stop relies on the order Add keeps.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets/FileReader.h"
#include "engine/assets/Reflection.h"
#include "engine/input/Input.h"

namespace engine {

InputScript InputScript::Parse(const std::string& text, const std::string& fileLabel) {
  InputScript script;
  // One event a line at most: room for them all at once, instead of growing by doubling.
  script.events_.reserve(std::min<size_t>(std::count(text.begin(), text.end(), '\n') + 1, kMaxEvents));
  std::string line;
  int lineNumber = 0;
  for (size_t pos = 0; pos < text.size();) {
    // The last line may lack a newline: find then gives npos, min turns it into the text size, and
    // pos lands past the end, which stops the loop.
    const size_t end = std::min(text.find('\n', pos), text.size());
    line.assign(text, pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    // The cut comes before the action is known, so typed text cannot hold a '#': "2.00 text a#b"
    // types "a".
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first)) continue;  // blank or comment-only
    InputEvent e;
    std::string action;
    try {
      size_t used = 0;
      e.time = std::stod(first, &used);
      // stod stops quietly at the first character it cannot use: for "1.5s" it returns 1.5 with
      // used 3 of 4. The throw joins stod's own failures in the catch below.
      if (used != first.size()) throw std::invalid_argument(first);
    } catch (const std::exception&) {
      throw DataError(fileLabel, lineNumber, "expected a time in seconds, got '" + first + "'");
    }
    // A time of nan or inf would hold back every later event.
    if (!std::isfinite(e.time))
      throw DataError(fileLabel, lineNumber, "expected a finite time in seconds, got '" + first + "'");
    if (!(fields >> action) || (action != "down" && action != "move" && action != "up" && action != "text"))
      throw DataError(fileLabel, lineNumber, "expected down, move, up or text after the time");
    if (action == "text") {
      // The rest of the line as typed, white space inside it kept.
      std::string rest;
      std::getline(fields, rest);
      const size_t first = rest.find_first_not_of(" \t");
      // '\r' is in the trailing set so that a file with CRLF line ends does not type a carriage
      // return.
      const size_t last = rest.find_last_not_of(" \t\r");
      if (first == std::string::npos)
        throw DataError(fileLabel, lineNumber, "expected the text to type after 'text'");
      e.action = InputEvent::Action::Text;
      // Taken before the push below, so the index is the slot this text will fill.
      e.textIndex = static_cast<uint32_t>(script.texts_.size());
      script.Add(e, fileLabel, lineNumber);
      script.texts_.push_back(rest.substr(first, last - first + 1));
      continue;
    }
    e.action = action == "down"   ? InputEvent::Action::Down
               : action == "move" ? InputEvent::Action::Move
                                  : InputEvent::Action::Up;
    if (!(fields >> e.position.x >> e.position.y) || !std::isfinite(e.position.x) ||
        !std::isfinite(e.position.y))
      throw DataError(fileLabel, lineNumber, "expected x and y in pixels after '" + action + "'");
    std::string finger;
    if (fields >> finger) {
      // Without a finger field the id stays 0. The whole field must be digits: "1x" stops early at
      // the x, and 2147483648 fails as out of range.
      const auto [end, ec] = std::from_chars(finger.data(), finger.data() + finger.size(), e.fingerId);
      if (ec != std::errc() || end != finger.data() + finger.size() || e.fingerId < 0)
        throw DataError(fileLabel, lineNumber,
                        "expected a finger id from 0 to 2147483647 at the end, got '" + finger + "'");
    }
    std::string extra;
    if (fields >> extra)
      throw DataError(fileLabel, lineNumber, "unexpected '" + extra + "' at the end of the line");
    script.Add(e, fileLabel, lineNumber);
  }
  // Comments and blank lines left room unused: given back when it is much.
  if (script.events_.capacity() > script.events_.size() + script.events_.size() / 4)
    script.events_.shrink_to_fit();
  return script;
}

void InputScript::Add(const InputEvent& e, const std::string& fileLabel, int lineNumber) {
  // Equal times pass and keep their file order, so a down and an up may share a time.
  if (!events_.empty() && e.time < events_.back().time)
    throw DataError(fileLabel, lineNumber, "events must come in time order");
  if (events_.size() >= kMaxEvents)
    throw DataError(
        fileLabel, lineNumber,
        "more than " + std::to_string(kMaxEvents) + " events; an input script holds at most that many");
  events_.push_back(e);
}

InputScript InputScript::Load(const std::filesystem::path& file) {
  const FileReadResult read = ReadWholeFile(file, kMaxBytes);
  if (!read) {
    throw DataError(file.string(), 0,
                    read.tooLarge ? "is larger than " + std::to_string(kMaxBytes) +
                                        " bytes, more than an input script may be"
                                  : read.reason);
  }
  return Parse(*read.content, file.string());
}

void InputScript::FeedUntil(double time, Input& input, const std::function<void(const std::string&)>& typed) {
  // The small tolerance absorbs rounding in a clock summed from frame steps: ten steps of 0.1 add
  // up to just under 1.0, yet an event at 1.0 is still fed on that frame.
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
      case InputEvent::Action::Text:
        if (typed) typed(texts_[e.textIndex]);
        break;
    }
  }
}

}  // namespace engine
