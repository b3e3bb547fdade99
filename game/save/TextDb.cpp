/*
 * Keeps sectioned text values in memory and turns them into INI-style text and back. Load parses
 * the file into data_ first and checks it afterwards: Digest is computed from the parsed entries,
 * not the raw bytes, so Parse, SetValue and Serialize must agree on trimming, line breaks and
 * order. The typed getters look the text up with FindValue and hand it to the static converters,
 * which fall back to the caller's default. Nothing here takes a lock, so a store must not be
 * changed from two threads at once.
 */
#include "game/save/TextDb.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>

#include "engine/assets/FileReader.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Sha256.h"

namespace game::TextDbSecure {

namespace {

// Trim uses this one set for both directions, so what SetValue strips is exactly what Parse would
// strip on the next load.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kWhiteSpace);
  return s.substr(first, last - first + 1);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A key that, written as "key=value", reads back as the same key in the same section.
bool IsStorableKey(std::string_view key) {
  // Parse splits at the first '=' and trims the key, so "a=b" would come back as "a", and so would
  // " a".
  if (key.find('=') != std::string_view::npos || HasLineBreak(key) || Trim(key) != key) return false;
  // A line starting with ';' or '#' is skipped as a comment, and one starting with '[' may be
  // taken for a section header. An empty key passes: "=value" reads back with an empty key.
  return key.empty() || (key.front() != ';' && key.front() != '#' && key.front() != '[');
}

// The number in text (white space around, an optional sign), or nothing when text holds anything
// else or the value does not fit T.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A digit must follow the sign at once, so "+-5", "- 5" and a lone "-" are refused.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  // Parse the magnitude wide so that the most negative value of T still fits before negation.
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // from_chars stops at the first non-digit; requiring the end of the text refuses "12abc", and ec
  // reports a magnitude beyond 64 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (negative) {
    if constexpr (std::is_unsigned_v<T>) {
      if (magnitude != 0) return false;
      out = 0;
      return true;
    } else {
      // The negative side reaches one further than the positive: for int32_t the limit is
      // 2147483648, so "-2147483648" is accepted and "-2147483649" is not. The limit itself maps
      // straight to min(), because for int64_t it cannot be cast and negated without overflow.
      const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1;
      if (magnitude > limit) return false;
      out = magnitude == limit ? std::numeric_limits<T>::min()
                               : static_cast<T>(-static_cast<int64_t>(magnitude));
      return true;
    }
  }
  if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
  out = static_cast<T>(magnitude);
  return true;
}

}  // namespace

TextDb::TextDb(std::filesystem::path fileName, std::string password)
    : fileName_(std::move(fileName)), password_(std::move(password)) {}

// ---- file --------------------------------------------------------------------------------------

std::string TextDb::Load() {
  std::string result = ReadAndVerify();
  // A failed digest check leaves the parsed entries in data_; they are dropped here so that
  // callers never see them.
  if (!result.empty()) data_.clear();
  return result;
}

std::string TextDb::ReadAndVerify() {
  data_.clear();
  std::error_code ec;
  const auto status = std::filesystem::status(fileName_, ec);
  if (!std::filesystem::exists(status)) return kFileNotFound;
  // A file that is there but cannot be read (a folder in its place, no permission, an I/O error)
  // is as good as missing: nothing of it can be trusted.
  const engine::FileReadResult read = engine::ReadWholeFile(fileName_);
  if (!read) {
    engine::Log::Warn("save file ", fileName_.string(), " exists but cannot be read: it ", read.reason);
    return kFileNotFound;
  }
  Parse(*read.content);
  if (password_.empty()) return "";
  const std::string* stored = FindValue(kSecuritySection, kHashKey);
  if (!stored || stored->empty() || *stored != Digest()) return kSecurityProblem;
  return "";
}

void TextDb::Parse(std::string_view text) {
  // A UTF-8 byte order mark would otherwise stick to the first header line, which would then not
  // be recognised as a section.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    // Lines end at "\n", "\r\n" or a lone "\r".
    const size_t stop = text.find_first_of("\r\n", pos);
    const size_t lineEnd = stop == std::string_view::npos ? text.size() : stop;
    std::string_view line = Trim(text.substr(pos, lineEnd - pos));
    pos = lineEnd;
    if (pos < text.size())
      pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // The pointer is taken afresh at each header, the only place where Parse adds a section, so
      // it stays valid for the entries that follow even if adding one moves the others.
      current = &data_.GetOrAdd(line.substr(1, line.size() - 2));
      continue;
    }
    // Entries ahead of the first header belong to no section and are dropped.
    if (!current) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Only the first '=' splits: "a=b=c" stores "b=c" under "a". A key repeated within a section
    // ends with its last value.
    current->GetOrAdd(Trim(line.substr(0, eq))) = std::string(Trim(line.substr(eq + 1)));
  }
}

std::string TextDb::Serialize() {
  // Storing the hash does not change the digest, since BuildHashInput skips this section;
  // serializing unchanged content again gives the same hash.
  if (!password_.empty()) SetValue(kSecuritySection, kHashKey, Digest());
  size_t size = 0;
  for (const auto& [name, section] : data_) {
    size += name.size() + 4;
    for (const auto& [key, value] : section) size += key.size() + value.size() + 2;
  }
  std::string out;
  out.reserve(size);
  for (const auto& [name, section] : data_) {
    out += '[';
    out += name;
    out += "]\n";
    for (const auto& [key, value] : section) {
      out += key;
      out += '=';
      out += value;
      out += '\n';
    }
    out += '\n';
  }
  return out;
}

std::string TextDb::Save(bool isOverwrite) {
  std::error_code ec;
  if (!isOverwrite && std::filesystem::exists(fileName_, ec)) return kFileAlreadyExists;
  const std::string text = Serialize();
  if (!engine::WriteFileAtomic(fileName_, text)) return "Cannot write the save file " + fileName_.string();
  return "";
}

// ---- digest ------------------------------------------------------------------------------------

std::string TextDb::BuildHashInput() const {
  std::string input;
  for (const auto& [name, section] : data_) {
    if (name == kSecuritySection) continue;
    for (const auto& [key, value] : section) {
      input += key;
      input += '=';
      input += value;
    }
  }
  return input;
}

// The input is the entries, then the password, then the file name without its folder. This order
// is part of the format: changing it would make existing files fail the check. Moving the file to
// another folder keeps its digest valid, renaming it does not.
std::string TextDb::Digest() const {
  std::string input = BuildHashInput();
  input += password_;
  input += fileName_.filename().string();
  return hash256(input);
}

std::string TextDb::hash256(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto digest = engine::Sha256(text);
  std::string out;
  // 32 bytes make 64 hex digits and 31 dashes: 32 * 3 - 1 = 95 characters.
  out.reserve(digest.size() * 3 - 1);
  for (size_t i = 0; i < digest.size(); ++i) {
    if (i) out += '-';
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

// ---- values ------------------------------------------------------------------------------------

const std::string* TextDb::FindValue(std::string_view section, std::string_view key) const {
  const Section* s = data_.Find(section);
  return s ? s->Find(key) : nullptr;
}

std::string TextDb::GetValue(std::string_view section, std::string_view key,
                             std::string_view defaultValue) const {
  const std::string* v = FindValue(section, key);
  return v ? *v : std::string(defaultValue);
}

void TextDb::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section)) {
    engine::Log::Error("save file: section name with a line break refused");
    return;
  }
  if (!IsStorableKey(key)) {
    engine::Log::Error("save file: key '", key, "' of section '", section, "' cannot be stored");
    return;
  }
  // The checks above come first because GetOrAdd creates what is missing: a refused call must not
  // leave an empty section or key behind.
  std::string& slot = data_.GetOrAdd(section).GetOrAdd(key);
  if (!HasLineBreak(value)) {
    slot.assign(Trim(value));
    return;
  }
  // Breaks are replaced before trimming, so one at either end disappears: "a\nb\n" is stored as "a
  // b".
  std::string clean(value);
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';
  slot.assign(Trim(clean));
}

int32_t TextDb::toInt32(std::string_view text, int32_t defaultValue) {
  int32_t v;
  return ParseInteger(text, v) ? v : defaultValue;
}

uint32_t TextDb::toUInt32(std::string_view text, uint32_t defaultValue) {
  uint32_t v;
  return ParseInteger(text, v) ? v : defaultValue;
}

uint8_t TextDb::toByte(std::string_view text, uint8_t defaultValue) {
  uint8_t v;
  return ParseInteger(text, v) ? v : defaultValue;
}

int64_t TextDb::toLong(std::string_view text, int64_t defaultValue) {
  int64_t v;
  return ParseInteger(text, v) ? v : defaultValue;
}

float TextDb::toFloat(std::string_view text, float defaultValue) {
  text = Trim(text);
  // from_chars takes no leading '+', so it is removed by hand. A '-' behind it would then pass as
  // an ordinary sign, hence the extra test that refuses "+-1".
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return defaultValue;
  }
  // from_chars also reads "inf" and "nan", which are not decimal numbers.
  if (text.empty() || text.find_first_not_of("0123456789.-eE+") != std::string_view::npos)
    return defaultValue;
  float v;
#ifdef __cpp_lib_to_chars
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // Text read only in part, such as "1.5-", and values outside float's range give the default.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return defaultValue;
#else
  // This standard library (the web build's) reads no floating-point numbers with from_chars;
  // strtof reads the same decimal text in the C locale, which is the only locale there.
  const std::string copy(text);
  char* end = nullptr;
  // strtof sets errno on a range error but never clears it, so an older error would otherwise
  // reject a good number.
  errno = 0;
  v = std::strtof(copy.c_str(), &end);
  if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(v)) return defaultValue;
#endif
  return v;
}

int32_t TextDb::GetValueInt(std::string_view section, std::string_view key, int32_t defaultValue) const {
  const std::string* v = FindValue(section, key);
  return v ? toInt32(*v, defaultValue) : defaultValue;
}

uint32_t TextDb::GetValueUInt(std::string_view section, std::string_view key, uint32_t defaultValue) const {
  const std::string* v = FindValue(section, key);
  return v ? toUInt32(*v, defaultValue) : defaultValue;
}

uint8_t TextDb::GetValueByte(std::string_view section, std::string_view key, uint8_t defaultValue) const {
  const std::string* v = FindValue(section, key);
  return v ? toByte(*v, defaultValue) : defaultValue;
}

float TextDb::GetValueFloat(std::string_view section, std::string_view key, float defaultValue) const {
  const std::string* v = FindValue(section, key);
  return v ? toFloat(*v, defaultValue) : defaultValue;
}

int64_t TextDb::GetValueLong(std::string_view section, std::string_view key, int64_t defaultValue) const {
  const std::string* v = FindValue(section, key);
  return v ? toLong(*v, defaultValue) : defaultValue;
}

}  // namespace game::TextDbSecure
