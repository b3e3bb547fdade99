#pragma once
// The player's progress file: text values in named sections, written as an INI-style text file
// and guarded by a SHA-256 digest of the content mixed with a secret and the file's name.
//
// Sections and keys keep the order of their first insertion: it is the order of the file and of
// the digest input, so files written by earlier runs only verify if it is reproduced exactly.
// The section "Security" is written like any other but left out of the digest; its key "Hash"
// holds the digest.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/save/OrderedMap.h"

namespace game::TextDbSecure {

class TextDb {
 public:
  using Section = OrderedMap<std::string>;
  using Data = OrderedMap<Section>;

  static constexpr std::string_view kSecuritySection = "Security";
  static constexpr std::string_view kHashKey = "Hash";
  static constexpr const char* kFileNotFound = "File Not Found!";
  static constexpr const char* kSecurityProblem = "Security Problem!";
  static constexpr const char* kFileAlreadyExists = "File Already Exists!";

  // An empty password writes no digest and verifies none.
  TextDb(std::filesystem::path fileName, std::string password);

  // Replaces the content with the file's. Returns "" on success, kFileNotFound when the file is
  // missing or cannot be read, kSecurityProblem when a password is set and the digest is missing
  // or differs. On any failure the store is left empty (and usable).
  std::string Load();
  // Writes the whole content (with a fresh digest when a password is set). Returns "" on success,
  // kFileAlreadyExists when isOverwrite is false and the file exists, or a message saying why the
  // write failed; memory keeps its content either way. The file is replaced atomically: a crash
  // during the write leaves the previous file intact.
  std::string Save(bool isOverwrite);
  // What Save writes: stores the fresh digest (when a password is set) and returns the file text.
  // For callers that write the text themselves, off the main thread.
  std::string Serialize();

  // The stored value, or defaultValue when the section or key is missing.
  std::string GetValue(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // nullptr when missing; no copy.
  const std::string* FindValue(std::string_view section, std::string_view key) const;
  // Creates the section at the end when missing; a new key is appended, an existing one keeps its
  // place. Only what the file can hold is stored: line breaks in a value become spaces and the
  // value is trimmed (the reader trims it too, so an untrimmed value would fail the digest on the
  // next start). A section name with a line break or a key the reader would not read back as
  // the same key ("=", a line break, outer white space, a leading ';', '#' or '[') is refused
  // with an error in the log.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  // Typed reads of GetValue(section, key, ""): defaultValue when missing or not a number of the
  // type (white space around and a sign are accepted).
  int32_t GetValueInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
  uint32_t GetValueUInt(std::string_view section, std::string_view key, uint32_t defaultValue) const;
  uint8_t GetValueByte(std::string_view section, std::string_view key, uint8_t defaultValue) const;
  float GetValueFloat(std::string_view section, std::string_view key, float defaultValue) const;
  int64_t GetValueLong(std::string_view section, std::string_view key, int64_t defaultValue) const;

  static int32_t toInt32(std::string_view text, int32_t defaultValue);
  static uint32_t toUInt32(std::string_view text, uint32_t defaultValue);
  static uint8_t toByte(std::string_view text, uint8_t defaultValue);
  static float toFloat(std::string_view text, float defaultValue);
  static int64_t toLong(std::string_view text, int64_t defaultValue);

  // SHA-256 of the UTF-8 bytes, as 32 upper-case hex pairs joined by "-".
  static std::string hash256(std::string_view text);
  // Every entry outside "Security" as key=value, in order, with no separators.
  std::string BuildHashInput() const;

  const std::filesystem::path& fileName() const { return fileName_; }
  const Data& data() const { return data_; }
  void Clear() { data_.clear(); }

 private:
  std::string ReadAndVerify();
  void Parse(std::string_view text);
  std::string Digest() const;

  std::filesystem::path fileName_;
  std::string password_;
  Data data_;
};

}  // namespace game::TextDbSecure
