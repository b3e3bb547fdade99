/*
 * Turns the text of a shader file into a Shader holding its render state and the vertex and
 * fragment source. Parse walks the text once, line by line: state lines fill local variables until
 * the first section marker, and later lines are copied into the section last named. The object is
 * built after the whole text was accepted, so a failed parse gives null and no half-filled shader.
 * Find goes through the asset system, which reaches Parse by the loader RegisterLoader installs.
 */
#include "engine/render/Shader.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/assets/FileReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Atomic, so shaders created on several threads still get different ids.
std::atomic<uint32_t> nextShaderId{1};

// Dropping the carriage return lets files with Windows line ends parse: "#vertex\r" becomes
// "#vertex". A blank line has no first character to find and gives an empty string.
std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}
}  // namespace

Shader::Shader(std::string name, std::string vertex, std::string fragment)
    : name_(std::move(name)),
      vertex_(std::move(vertex)),
      fragment_(std::move(fragment)),
      id_(nextShaderId++) {}

std::shared_ptr<Shader> Shader::Parse(std::string name, std::string_view source) {
  enum Section { kHeader, kVertex, kFragment } section = kHeader;
  std::string vertex, fragment;
  RenderQueue queue = RenderQueue::Opaque;
  BlendMode blend = BlendMode::Off;
  // -1 means no #zwrite line was seen. The default depends on the queue, which a later line may
  // still set, so it is settled after the loop.
  int zwrite = -1;
  bool cull = true, lit = false;
  int lineNo = 0;
  size_t pos = 0;
  // Captures by reference, so the message carries the line reached so far; name must not be moved
  // from before the last use of fail.
  auto fail = [&](const std::string& why) -> std::shared_ptr<Shader> {
    Log::Error("shader '", name, "' line ", lineNo, ": ", why);
    return nullptr;
  };
  while (pos <= source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    std::string line = Trim(raw);
    // Keeps GLSL line numbers in compiler messages matching the file.
    auto keep = [&](std::string& out, std::string_view text) {
      out.append(text);
      out.push_back('\n');
    };
    if (line == "#vertex") {
      section = kVertex;
      vertex += "#line " + std::to_string(lineNo + 1) + "\n";
      continue;
    }
    if (line == "#fragment") {
      section = kFragment;
      fragment += "#line " + std::to_string(lineNo + 1) + "\n";
      continue;
    }
    if (section == kHeader) {
      if (line.empty() || line.rfind("//", 0) == 0) continue;
      std::istringstream words(line);
      std::string key, value;
      words >> key >> value;
      if (key == "#queue") {
        if (value == "opaque")
          queue = RenderQueue::Opaque;
        else if (value == "transparent")
          queue = RenderQueue::Transparent;
        else if (value == "overlay")
          queue = RenderQueue::Overlay;
        else
          return fail("#queue takes opaque, transparent or overlay, not '" + value + "'");
      } else if (key == "#blend") {
        if (value == "off")
          blend = BlendMode::Off;
        else if (value == "alpha")
          blend = BlendMode::Alpha;
        else if (value == "additive")
          blend = BlendMode::Additive;
        else
          return fail("#blend takes off, alpha or additive, not '" + value + "'");
      } else if (key == "#zwrite") {
        // A state line without a value leaves value empty and is refused here, as with #queue,
        // #blend and #cull.
        if (value != "on" && value != "off") return fail("#zwrite takes on or off");
        zwrite = value == "on";
      } else if (key == "#cull") {
        if (value != "back" && value != "off") return fail("#cull takes back or off");
        cull = value == "back";
      } else if (key == "#lit") {
        lit = true;
      } else {
        return fail("unknown line '" + line +
                    "' before #vertex (expected #queue, #blend, #zwrite, #cull or #lit)");
      }
      continue;
    }
    // The raw line is kept, not the trimmed one, and lines such as #define reach the GLSL source
    // untouched.
    keep(section == kVertex ? vertex : fragment, raw);
    if (end == source.size()) break;
  }
  if (vertex.empty()) return fail("no #vertex section");
  if (fragment.empty()) return fail("no #fragment section");
  auto s = std::shared_ptr<Shader>(new Shader(std::move(name), std::move(vertex), std::move(fragment)));
  s->queue = queue;
  s->blend = blend;
  // Without a #zwrite line, depth is written for queues below Transparent (3000): Opaque at 2000
  // gives true, Transparent and Overlay give false.
  s->zWrite = zwrite < 0 ? queue < RenderQueue::Transparent : zwrite == 1;
  s->cullBack = cull;
  s->lit = lit;
  return s;
}

void Shader::RegisterLoader(Assets& assets) {
  assets.RegisterLoader<Shader>([](Assets& a, const std::string& name) -> std::shared_ptr<Shader> {
    std::filesystem::path file = a.Resolve("shaders/" + name + ".shader");
    if (file.empty()) return nullptr;
    FileReadResult read = ReadWholeFile(file);
    if (!read) {
      // A missing file returns null without a message here; other read failures are logged with
      // their reason.
      if (!read.missing) Log::Error("shader ", file.string(), " ", read.reason);
      return nullptr;
    }
    return Parse(name, *read.content);
  });
}

std::shared_ptr<Shader> Shader::Find(Assets& assets, const std::string& name) {
  return assets.Load<Shader>(name);
}

}  // namespace engine
