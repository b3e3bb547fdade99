#include "engine/assets/Reflection.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"

namespace engine {

static std::string Where(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

DataError::DataError(std::string file, int line, const std::string& message)
    : std::runtime_error(Where(file, line) + ": " + message), file_(std::move(file)), line_(line) {}

namespace {

// Reads the events without building anything, so that neither a cycle nor a bomb can grow here.
class AliasFinder : public YAML::EventHandler {
 public:
  explicit AliasFinder(const std::string& fileLabel) : fileLabel_(fileLabel) {}
  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
    throw DataError(fileLabel_, mark.line + 1,
                    "YAML aliases (*name) are not allowed in the game's data; write the value out "
                    "(an object used again belongs in a template)");
  }
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {
  }
  void OnMapEnd() override {}

 private:
  const std::string& fileLabel_;
};

}  // namespace

YAML::Node ParseYamlFile(const std::filesystem::path& file, const std::string& fileLabel) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) throw DataError(fileLabel, 0, "no such file");
  if (status.type() == std::filesystem::file_type::directory)
    throw DataError(fileLabel, 0, "is a folder, expected a YAML file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(fileLabel, 0, "cannot read the file");
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DataError(fileLabel, 0, "cannot read the file");
  try {
    {
      std::istringstream events(text.str());
      YAML::Parser parser(events);
      AliasFinder finder(fileLabel);
      parser.HandleNextDocument(finder);
    }
    return YAML::Load(text.str());
  } catch (const YAML::Exception& e) {
    throw DataError(fileLabel, e.mark.is_null() ? 0 : e.mark.line + 1, e.msg);
  }
}

int LineOf(const YAML::Node& node) {
  if (!node.IsDefined()) return 0;
  return node.Mark().is_null() ? 0 : node.Mark().line + 1;
}

void ReadContext::Fail(const YAML::Node& at, const std::string& message) const {
  throw DataError(file_, LineOf(at), message);
}

void ReadContext::AddReference(const YAML::Node& at, std::string path, std::function<bool(GameObject*)> bind,
                               std::string expected) {
  references_.push_back({LineOf(at), std::move(path), std::move(bind), std::move(expected)});
}

std::string KnownKeys(const std::vector<std::string>& keys) {
  if (keys.empty()) return "it has no fields";
  std::string s = "known: ";
  for (size_t i = 0; i < keys.size(); ++i) s += (i ? ", " : "") + keys[i];
  return s;
}

void Codec<Color>::Read(const YAML::Node& n, Color& c, ReadContext& ctx) {
  if (n.IsScalar()) {
    if (!Color::FromHex(n.Scalar().c_str(), c)) ctx.Fail(n, std::string("expected ") + Expected());
    return;
  }
  if (!n.IsSequence() || (n.size() != 3 && n.size() != 4)) ctx.Fail(n, std::string("expected ") + Expected());
  float v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < n.size(); ++i)
    if (!n[i].IsScalar() || !YAML::convert<float>::decode(n[i], v[i]))
      ctx.Fail(n[i], std::string("expected ") + Expected());
  c = {v[0], v[1], v[2], v[3]};
}

GameObject* TemplateRef::get() const {
  if (!assets || path.empty()) return nullptr;
  return assets->LoadTemplate(path);
}

}  // namespace engine
