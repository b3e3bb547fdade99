// The game's face, regular and bold, has a glyph for every code point a label can be given: each
// presentation form the shaper emits, the digits and signs numbers are written with, and every
// character of every text in the scene data (which holds its Persian texts already shaped).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "game/text/PersianTextEngine.h"
#include "game/text/Utf8.h"

namespace {

namespace fs = std::filesystem;

std::string Hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

class FontCoverage : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const fs::path file = fs::path(PAHPAD_SOURCE_DIR) / "assets" / "fonts" / GetParam();
    font = engine::Font::Load(file);
    ASSERT_NE(font, nullptr) << file;
  }
  // One failure line per code point the face lacks, naming where it was wanted.
  void ExpectGlyph(char32_t cp, const std::string& where) {
    if (cp == U'\n' || cp == U'\r' || cp == U'\t') return;
    if (!font->HasGlyph(cp))
      ADD_FAILURE() << GetParam() << " has no glyph for " << Hex(cp) << " (" << where << ")";
  }
  std::shared_ptr<engine::Font> font;
};

TEST_P(FontCoverage, MapsEveryFormTheShaperEmits) {
  const auto map = game::PersianTextEngine::Map();
  ASSERT_EQ(map.size(), 34u);
  size_t forms = 0;
  for (const auto& e : map)
    for (char16_t f : {e.glyph.Isolated, e.glyph.Final, e.glyph.Initial, e.glyph.Medial}) {
      ExpectGlyph(f, "a form of " + Hex(e.letter));
      ++forms;
    }
  EXPECT_EQ(forms, 136u);
  // The forms lie in the two presentation-form blocks.
  for (const auto& e : map) {
    const char32_t f = e.glyph.Isolated;
    EXPECT_TRUE((f >= 0xFB50 && f <= 0xFDFF) || (f >= 0xFE70 && f <= 0xFEFF)) << Hex(f);
  }
}

TEST_P(FontCoverage, MapsTheDigitsAndSignsNumbersAreWrittenWith) {
  // Persian digits (U+06F0..U+06F9), Latin digits, and the Latin of "MAX" and of the read-outs.
  for (char32_t cp = 0x06F0; cp <= 0x06F9; ++cp) ExpectGlyph(cp, "Persian digit");
  for (char32_t cp = U'0'; cp <= U'9'; ++cp) ExpectGlyph(cp, "Latin digit");
  for (char32_t cp : {U'M', U'A', U'X', U'%', U'+', U'-', U':', U'/', U'.', U'!', U'x', U' '})
    ExpectGlyph(cp, "Latin sign");
  // Arabic comma, semicolon, question mark, percent sign; the zero-width non-joiner.
  for (char32_t cp : {0x060C, 0x061B, 0x061F, 0x066A, 0x200C}) ExpectGlyph(cp, "Persian sign");
  // What the shaper leaves as it is comes through Fix unchanged and must still draw.
  const std::string shaped = game::PersianTextEngine::Fix("\u0633\u06A9\u0647 \u06F2\u06F3\u06F0!");
  size_t pos = 0;
  while (pos < shaped.size()) ExpectGlyph(game::utf8::Decode(shaped, pos), "a shaped phrase");
}

// Every code point of every YAML file under assets/, with the first file that has it; read once
// for both faces.
const std::map<char32_t, std::string>& SceneDataCodePoints(int& files, std::string& error) {
  static std::map<char32_t, std::string> wanted;
  static int count = 0;
  static std::string fault;
  if (count == 0) {
    const fs::path assets = fs::path(PAHPAD_SOURCE_DIR) / "assets";
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".yaml") continue;
      ++count;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream buffer;
      buffer << in.rdbuf();
      const std::string text = buffer.str();
      const std::string where = fs::relative(entry.path(), assets).string();
      for (size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {  // ASCII: one byte, one code point
          wanted.emplace(static_cast<char32_t>(text[pos++]), where);
          continue;
        }
        const char32_t cp = game::utf8::Decode(text, pos);
        if (cp == 0xFFFD && fault.empty()) fault = where + " is not UTF-8";
        wanted.emplace(cp, where);
      }
    }
  }
  files = count;
  error = fault;
  return wanted;
}

TEST_P(FontCoverage, MapsEveryCharacterOfTheSceneData) {
  int files = 0;
  std::string error;
  const auto& wanted = SceneDataCodePoints(files, error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_GT(files, 20);
  EXPECT_TRUE(wanted.count(0xFEEA)) << "no shaped Persian found in the scene data";
  for (const auto& [cp, where] : wanted) ExpectGlyph(cp, where);
}

INSTANTIATE_TEST_SUITE_P(Faces, FontCoverage,
                         ::testing::Values(engine::UiSystem::kDefaultFontFiles[0],
                                           engine::UiSystem::kDefaultFontFiles[1]),
                         [](const auto& info) { return info.index == 0 ? "Regular" : "Bold"; });

}  // namespace
