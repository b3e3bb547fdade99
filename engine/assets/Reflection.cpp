#include "engine/assets/Reflection.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/FileReader.h"
#include "engine/assets/YamlData.h"

namespace engine {

static std::string Where(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

// The base class is initialised first, so the message is built while file still has its text.
DataError::DataError(std::string file, int line, const std::string& message)
    : std::runtime_error(Where(file, line) + ": " + message), file_(std::move(file)), line_(line) {}

namespace {

// Reads the events without building anything, so that neither a cycle nor a bomb can grow here.
// Refuses aliases, and a key given twice in one map: YAML keeps both entries, a lookup finds only
// the first, and the other would be lost without a word.
class DataFileChecker : public YAML::EventHandler {
 public:
  explicit DataFileChecker(const std::string& fileLabel) : fileLabel_(fileLabel) {}
  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override { Advance(); }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
    throw DataError(fileLabel_, mark.line + 1,
                    "YAML aliases (*name) are not allowed in the game's data; write the value out "
                    "(an object used again belongs in a template)");
  }
  void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                const std::string& value) override {
    if (!frames_.empty() && frames_.back().map && frames_.back().atKey) {
      for (const auto& [key, line] : frames_.back().keys)
        if (key == value)
          throw DataError(
              fileLabel_, mark.line + 1,
              "'" + value + "' is given twice in one map (first on line " + std::to_string(line) + ")");
      frames_.back().keys.emplace_back(value, mark.line + 1);
    }
    Advance();
  }
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {
    Push(false);
  }
  void OnSequenceEnd() override { frames_.pop_back(); }
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {
    Push(true);
  }
  void OnMapEnd() override { frames_.pop_back(); }

 private:
  struct Frame {
    bool map = false;
    bool atKey = true;  // in a map: the next node is a key, not a value
    std::vector<std::pair<std::string, int>> keys;
  };

  // A node has been read in the innermost collection: in a map, a key is followed by its value.
  void Advance() {
    if (!frames_.empty() && frames_.back().map) frames_.back().atKey = !frames_.back().atKey;
  }
  // A collection starts: it is one node of its parent (a map or a list used as a key is not recorded).
  void Push(bool map) {
    Advance();
    frames_.push_back({map, true, {}});
  }

  const std::string& fileLabel_;
  std::vector<Frame> frames_;
};

}  // namespace

YAML::Node ParseYamlFile(const std::filesystem::path& file, const std::string& fileLabel) {
  FileReadResult read = ReadWholeFile(file);
  if (!read) throw DataError(fileLabel, 0, read.missing ? "no such file" : read.reason);
  std::stringstream text(std::move(*read.content));
  try {
    // The checker's pass, then the build, both read the one copy of the text from its start.
    text.clear();
    {
      YAML::Parser parser(text);
      DataFileChecker checker(fileLabel);
      parser.HandleNextDocument(checker);
    }
    text.clear();
    text.seekg(0);
    return YAML::Load(text);
  } catch (const YAML::Exception& e) {
    throw DataError(fileLabel, e.mark.is_null() ? 0 : e.mark.line + 1, e.msg);
  }
}

int LineOf(const YAML::Node& node) {
  if (!node.IsDefined()) return 0;
  return node.Mark().is_null() ? 0 : node.Mark().line + 1;
}

int LineOf(const DataNode& node) { return node.Line(); }

void ReadContext::Fail(const DataNode& at, const std::string& message) const {
  throw DataError(file_, LineOf(at), message);
}

void ReadContext::AddReference(const DataNode& at, std::string path, std::function<bool(GameObject*)> bind,
                               std::string expected) {
  references_.push_back({LineOf(at), std::move(path), std::move(bind), std::move(expected)});
}

// Gives "known: speed, target" for those two keys.
std::string KnownKeys(const std::vector<std::string>& keys) {
  if (keys.empty()) return "it has no fields";
  std::string s = "known: ";
  for (size_t i = 0; i < keys.size(); ++i) s += (i ? ", " : "") + keys[i];
  return s;
}

void Codec<Color>::Read(const DataNode& n, Color& c, ReadContext& ctx) {
  if (n.IsScalar()) {
    if (!Color::FromHex(n.Scalar().c_str(), c)) ctx.Fail(n, std::string("expected ") + Expected());
    return;
  }
  if (!n.IsSequence() || (n.size() != 3 && n.size() != 4)) ctx.Fail(n, std::string("expected ") + Expected());
  float v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < n.size(); ++i)
    if (!n[i].IsScalar() || !n[i].Decode(v[i])) ctx.Fail(n[i], std::string("expected ") + Expected());
  c = {v[0], v[1], v[2], v[3]};
}

// The first call may read the file, and a broken one throws DataError from here.
GameObject* TemplateRef::get() const {
  if (!assets || path.empty()) return nullptr;
  return assets->LoadTemplate(path);
}

}  // namespace engine
