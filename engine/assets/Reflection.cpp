/*
 * Holds the parts of field reading that need no template: building errors with their file and
 * line, queueing references, and reading colours.
 */
#include "engine/assets/Reflection.h"

#include "engine/assets/Assets.h"

namespace engine {

static std::string Where(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

// The base class is initialised first, so the message is built while file still has its text.
DataError::DataError(std::string file, int line, const std::string& message)
    : std::runtime_error(Where(file, line) + ": " + message), file_(std::move(file)), line_(line) {}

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

// Gives "known: speed, target" for those two keys.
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
  // Alpha starts at 1, so a list of three numbers gives an opaque colour.
  float v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < n.size(); ++i)
    if (!n[i].IsScalar() || !YAML::convert<float>::decode(n[i], v[i]))
      ctx.Fail(n[i], std::string("expected ") + Expected());
  c = {v[0], v[1], v[2], v[3]};
}

// The first call may read the file, and a broken one throws DataError from here.
GameObject* TemplateRef::get() const {
  if (!assets || path.empty()) return nullptr;
  return assets->LoadTemplate(path);
}

}  // namespace engine
