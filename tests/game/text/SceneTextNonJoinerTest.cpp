// The Persian texts of the scene data (stored shaped, or in logical order) write a zero-width non-joiner (U+200C) where
// Persian writes one, never a space: between "می" (or "نمی") and its verb, and before the plural
// and comparative endings (ها، های، هایی، تر، ترین) and "اند". A space there lets a label's line
// break part "می" from its verb ("می | دهند") and shows the ending as a word of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/text/PersianTextEngine.h"
#include "tests/game/text/TextTestUtil.h"

namespace {

namespace fs = std::filesystem;

bool IsPresentationForm(char32_t c) { return c >= 0xFB50 && c <= 0xFEFF; }

// A stored (shaped, visual-order) text back in logical order with its base letters.
std::u32string Unshape(const std::vector<char32_t>& shaped) {
  static const std::map<char32_t, char32_t> base = [] {
    std::map<char32_t, char32_t> m;
    for (const auto& e : game::PersianTextEngine::Map())
      for (char16_t form : {e.glyph.Isolated, e.glyph.Final, e.glyph.Initial, e.glyph.Medial})
        m[form] = e.letter;
    return m;
  }();
  std::u32string logical(shaped.rbegin(), shaped.rend());
  for (char32_t& c : logical)
    if (auto it = base.find(c); it != base.end()) c = it->second;
  return logical;
}

std::vector<std::u32string> Words(const std::u32string& text) {
  std::vector<std::u32string> words(1);
  for (char32_t c : text) {
    if (c == U' ') {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  return words;
}

// Trailing punctuation does not end the word for this check.
std::u32string Bare(std::u32string w) {
  while (!w.empty() && (w.back() == U'.' || w.back() == U'!' || w.back() == U'\u060C' ||
                        w.back() == U'\u061B' || w.back() == U':'))
    w.pop_back();
  return w;
}

// What is wrong with a logical-order text, or empty.
std::string Fault(const std::u32string& text) {
  static const std::vector<std::u32string> prefixes = {U"\u0645\u06CC", U"\u0646\u0645\u06CC"};  // می، نمی
  static const std::vector<std::u32string> endings = {
      U"\u0647\u0627",              // ها
      U"\u0647\u0627\u06CC",        // های
      U"\u0647\u0627\u06CC\u06CC",  // هایی
      U"\u062A\u0631",              // تر
      U"\u062A\u0631\u06CC\u0646",  // ترین
      U"\u0627\u0646\u062F",        // اند
  };
  const std::vector<std::u32string> words = Words(text);
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    for (const auto& p : prefixes)
      if (words[i] == p && !words[i + 1].empty()) return "a space after \u0645\u06CC";
    for (const auto& e : endings)
      if (Bare(words[i + 1]) == e && !words[i].empty()) return "a space before an ending";
  }
  return {};
}

TEST(SceneTextNonJoiner, TheCheckTellsASpaceFromANonJoiner) {
  EXPECT_NE(Fault(U"\u062E\u0628\u0631 \u0645\u06CC \u062F\u0647\u0646\u062F"), "");  // خبر می دهند
  EXPECT_EQ(Fault(U"\u062E\u0628\u0631 \u0645\u06CC\u200C\u062F\u0647\u0646\u062F"),
            "");                                                    // خبر می‌دهند
  EXPECT_NE(Fault(U"\u0628\u0627\u0644 \u0647\u0627"), "");         // بال ها
  EXPECT_EQ(Fault(U"\u0628\u0627\u0644\u200C\u0647\u0627"), "");    // بال‌ها
  EXPECT_NE(Fault(U"\u0634\u062F\u0647 \u0627\u0646\u062F."), "");  // شده اند.
  // A word that only starts like an ending is a word of its own: "ما ترس" (we, fear).
  EXPECT_EQ(Fault(U"\u0645\u0627 \u062A\u0631\u0633"), "");
}

TEST(SceneTextNonJoiner, EveryStoredTextOfTheSceneDataWritesIt) {
  const fs::path assets = fs::path(PAHPAD_SOURCE_DIR) / "assets";
  int texts = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".yaml") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open + 1)) {
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos) break;
        const std::vector<char32_t> cps = test::CodePoints(line.substr(open + 1, close - open - 1));
        open = close;
        // Texts stored shaped (visual order) and texts shaped when shown (logical order).
        bool shaped = false, persian = false;
        for (char32_t c : cps) {
          shaped = shaped || IsPresentationForm(c);
          persian = persian || (c >= 0x0600 && c <= 0x06FF);
        }
        if (!shaped && !persian) continue;
        ++texts;
        const std::string fault = Fault(shaped ? Unshape(cps) : std::u32string(cps.begin(), cps.end()));
        EXPECT_EQ(fault, "") << fs::relative(entry.path(), assets).string() << ":" << number << ": "
                             << line.substr(line.find_first_not_of(' '));
      }
    }
  }
  EXPECT_GT(texts, 100) << "the scene data's stored texts were found";
}

}  // namespace
