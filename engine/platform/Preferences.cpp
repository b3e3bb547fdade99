/*
 * Keeps typed values in a sorted in-memory map and converts them to and from a line-based text
 * that ends in a checksum. Construction loads the map from the file, setters touch only the map
 * and raise dirty_, and Save turns the whole map into text and hands it to writer_. An empty file_
 * makes the store memory-only, and writesBlocked_, raised only during loading, stops later writes
 * from replacing a file whose contents could not be taken over.
 */
#include "engine/platform/Preferences.h"

#include <charconv>
#include <system_error>

#include "engine/assets/FileReader.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Sha256.h"

namespace engine {

namespace {

// Parse compares this whole text, newline included, so changing it makes existing files count as
// damaged and get moved aside.
constexpr std::string_view kHeader = "pahpad-preferences 1\n";
constexpr std::string_view kDigest = "sha256 ";

// Keys and values go on one line each: escape what would break the line or the separator.
void Escape(std::string& out, std::string_view s) {
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      // The first space after the key ends it, so a key "a b" is stored as a\sb and cannot be
      // split in the wrong place.
      case ' ':
        out += "\\s";
        break;
      default:
        out += c;
    }
  }
}

// Strict inverse of Escape: an unknown escape or a lone trailing backslash fails, and out may then
// hold a partial result.
bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return false;
    switch (s[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 's':
        out += ' ';
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

// Save only queues the text, so Flush has to wait before the outcome is known. The retry is queued
// as well; writer_ is destroyed before the other members and waits for it.
Preferences::~Preferences() {
  if (dirty_) Save();
  // A write that failed is tried once more before the values are gone.
  if (!writer_.Flush() && !writesBlocked_ && !file_.empty()) writer_.Submit(file_, Serialize(values_));
}

Preferences& Preferences::Install(Engine& engine, std::filesystem::path file) {
  // An empty path picks the default file here, whereas the constructor takes it to mean
  // memory-only.
  if (file.empty()) file = DataFolder::Get() / "preferences.txt";
  return *engine.AddSystem(std::make_unique<Preferences>(std::move(file)));
}

Preferences& Preferences::Of(Engine& engine) {
  if (auto* p = engine.GetSystem<Preferences>()) return *p;
  return *engine.AddSystem(std::make_unique<Preferences>());
}

// Entries come out in key order, so equal maps give equal text. An int 5 under "coins" becomes "i
// coins 5", and a text "A B" under "name" becomes "s name A\sB". The digest covers the header and
// the entries, but not its own line.
std::string Preferences::Serialize(const Map& values) {
  std::string body(kHeader);
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      body += "i ";
      Escape(body, key);
      body += ' ';
      body += std::to_string(*i);
    } else {
      body += "s ";
      Escape(body, key);
      body += ' ';
      Escape(body, std::get<std::string>(value));
    }
    body += '\n';
  }
  std::string digest = Sha256Hex(body);
  body += kDigest;
  body += digest;
  body += '\n';
  return body;
}

// Header and digest are checked before any entry is read, and one bad entry rejects the whole
// text, so a caller never gets a partly filled map.
std::optional<Preferences::Map> Preferences::Parse(std::string_view text, std::string& why) {
  // A file that passed through an editor or a copy tool may have gained a byte-order mark and
  // CRLF line ends; the file never holds a raw CR of its own (texts escape it), so both go.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.starts_with(kBom) || text.find('\r') != std::string_view::npos) {
    std::string plain;
    plain.reserve(text.size());
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    // Drops a CR that precedes LF or ends the text. One in the middle of a line, as in "a\rb", is
    // kept so that the check below refuses it.
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != '\r' || (i + 1 < text.size() && text[i + 1] != '\n')) plain += text[i];
    if (plain.find('\r') != std::string::npos) {
      why = "it holds a stray carriage return";
      return std::nullopt;
    }
    // The digest is thus checked against the normalised text. The recursion ends because no CR is
    // left and each further leading mark shortens the text.
    return Parse(plain, why);
  }
  if (text.substr(0, kHeader.size()) != kHeader) {
    why = "it does not start with the preferences header";
    return std::nullopt;
  }
  // The last match is the digest line, even when a key is itself "sha256" and its entry reads "i
  // sha256 5". If the real digest line is cut off, that entry's match follows a space, not a
  // newline, and is refused.
  const size_t digestAt = text.rfind(kDigest);
  if (digestAt == std::string_view::npos || digestAt == 0 || text[digestAt - 1] != '\n') {
    why = "its digest line is missing (the file is cut short)";
    return std::nullopt;
  }
  std::string_view stored = text.substr(digestAt + kDigest.size());
  if (!stored.empty() && stored.back() == '\n') stored.remove_suffix(1);
  if (stored != Sha256Hex(text.substr(0, digestAt))) {
    why = "its digest does not match its contents";
    return std::nullopt;
  }
  Map values;
  std::string_view body = text.substr(kHeader.size(), digestAt - kHeader.size());
  int line = 1;
  while (!body.empty()) {
    ++line;
    const size_t end = body.find('\n');
    std::string_view l = body.substr(0, end);
    body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
    // Starts past the type letter and its space: in "i coins 5" the separator is at index 7,
    // giving key "coins" and raw "5".
    const size_t sp = l.find(' ', 2);
    std::string key, value;
    if (l.size() < 3 || (l[0] != 'i' && l[0] != 's') || l[1] != ' ' || sp == std::string_view::npos ||
        !Unescape(l.substr(2, sp - 2), key)) {
      why = "line " + std::to_string(line) + " is not a preference";
      return std::nullopt;
    }
    std::string_view raw = l.substr(sp + 1);
    if (l[0] == 'i') {
      int v = 0;
      auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
      // The number must use up the whole field: "12x" fails, as does a value too large for int.
      if (ec != std::errc() || p != raw.data() + raw.size()) {
        why = "line " + std::to_string(line) + " has a bad integer";
        return std::nullopt;
      }
      values[key] = v;
    } else {
      if (!Unescape(raw, value)) {
        why = "line " + std::to_string(line) + " has a bad text";
        return std::nullopt;
      }
      values[key] = std::move(value);
    }
  }
  return values;
}

void Preferences::Load() {
  FileReadResult read = ReadWholeFile(file_);
  if (read.missing) return;  // no file yet: a fresh install
  if (!read) {
    // A file that is there but cannot be read may still hold what the player set: it is never
    // written over, whatever this run changes.
    writesBlocked_ = true;
    Log::Error("preferences ", file_.string(), " ", read.reason,
               "; this run keeps its preferences in memory and does not write over the file");
    return;
  }
  const std::optional<std::string>& text = read.content;
  std::string why;
  if (auto parsed = Parse(*text, why)) {
    values_ = std::move(*parsed);
    return;
  }
  // Keep the damaged file for inspection instead of overwriting it on the next save.
  if (const auto aside = MoveAside(file_, ".damaged")) {
    // writesBlocked_ stays false here: the old name is free again, so the next Save creates a new
    // file.
    Log::Warn("preferences ", file_.string(), " are damaged (", why,
              "); starting with empty preferences (the damaged file is kept as ", aside->filename().string(),
              ")");
    return;
  }
  writesBlocked_ = true;
  Log::Error("preferences ", file_.string(), " are damaged (", why,
             ") and cannot be moved aside; starting with empty preferences that are not saved, so that the "
             "file stays as it is");
}

int Preferences::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  // Setting an equal value leaves dirty_ alone and causes no write. A text under the same key
  // compares unequal and is replaced, kind included.
  if (it != values_.end() && it->second == Value(value)) return;
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == Value(std::string(value))) return;
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// True means queued, not yet on disk; a failed write shows up in Flush. When writes are blocked,
// dirty_ stays set.
bool Preferences::Save() {
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (writesBlocked_) return false;
  writer_.Submit(file_, Serialize(values_));
  dirty_ = false;
  return true;
}

// Covers only what Save has already queued; newer changes in the map are not written by this call.
bool Preferences::Flush() { return writer_.Flush(); }

}  // namespace engine
