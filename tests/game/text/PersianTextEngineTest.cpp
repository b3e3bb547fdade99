#include <gtest/gtest.h>

#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"
#include "tests/game/text/TextTestUtil.h"

namespace {

using game::PersianTextEngine;
using test::U;

struct FixCase {
  const char* name;
  std::string input;
  std::string expected;
};

class FixTest : public ::testing::TestWithParam<FixCase> {};

TEST_P(FixTest, ShapesAndReverses) {
  EXPECT_EQ(test::CodePoints(PersianTextEngine::Fix(GetParam().input)),
            test::CodePoints(GetParam().expected));
}

// Beh = U+0628 (dual-joining); its forms: isolated FE8F, final FE90, initial FE91, medial FE92.
std::string BehBeh(char32_t between) { return U({0x0628, 0x0628, between, 0x0628, 0x0628}); }
std::string BehBehShaped(char32_t between) { return U({0xFE90, 0xFE91, between, 0xFE90, 0xFE91}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FixTest,
    ::testing::Values(
        FixCase{"Sekkeh", U({0x0633, 0x06A9, 0x0647}), U({0xFEEA, 0xFB91, 0xFEB3})},
        FixCase{"Almas", U({0x0627, 0x0644, 0x0645, 0x0627, 0x0633}),
                U({0xFEB1, 0xFE8E, 0xFEE4, 0xFEDF, 0xFE8D})},
        FixCase{"Pahpad", U({0x067E, 0x0647, 0x067E, 0x0627, 0x062F}),
                U({0xFEA9, 0xFE8E, 0xFB59, 0xFEEC, 0xFB58})},
        FixCase{"SingleYeh", U({0x06CC}), U({0xFBFC})},
        FixCase{"LatinAndDigitsOnlyReversed", "ab 12", "21 ba"},
        // A right-joining letter ends the run: the alef is final, the meem after it isolated.
        FixCase{"SalamRightJoiningThenDual", U({0x0633, 0x0644, 0x0627, 0x0645}),
                U({0xFEE1, 0xFE8E, 0xFEE0, 0xFEB3})},
        // No lam-alef ligature.
        FixCase{"LamAlefStaysTwoLetters", U({0x0644, 0x0627}), U({0xFE8E, 0xFEDF})},
        FixCase{"SpaceBreaksRun", BehBeh(' '), BehBehShaped(' ')},
        FixCase{"DigitBreaksRun", BehBeh('7'), BehBehShaped('7')},
        FixCase{"LatinBreaksRun", BehBeh('x'), BehBehShaped('x')},
        FixCase{"VowelMarkBreaksRun", BehBeh(0x064E), BehBehShaped(0x064E)},
        FixCase{"ZeroWidthNonJoinerBreaksRun", BehBeh(0x200C), BehBehShaped(0x200C)},
        FixCase{"ArabicKafIsNotShaped", BehBeh(0x0643), BehBehShaped(0x0643)},
        FixCase{"HamzaIsNotShaped", BehBeh(0x0621), BehBehShaped(0x0621)},
        FixCase{"PresentationFormsOnlyReversed", U({0xFE8F, 0xFE8E, 0xFBFF}), U({0xFBFF, 0xFE8E, 0xFE8F})},
        FixCase{"MedialBetweenTwoJoiners", U({0x0628, 0x0628, 0x0628}), U({0xFE90, 0xFE92, 0xFE91})},
        FixCase{"RightJoiningAfterJoinerIsFinal", U({0x0628, 0x0631, 0x0628}), U({0xFE8F, 0xFEAE, 0xFE91})},
        // Digits inside a shaped text come out reversed: callers join numbers outside Fix.
        FixCase{"DigitsInsideAreReversed", U({0x0633, ' ', '1', '2'}), U({'2', '1', ' ', 0xFEB1})},
        FixCase{"OutsideBasicPlaneKeptWhole", U({'a', 0x1F600, 'b'}), U({'b', 0x1F600, 'a'})},
        FixCase{"MalformedBytesBecomeReplacement", std::string("\xFF") + U({0x0628}) + "\xC3",
                U({0xFFFD, 0xFE8F, 0xFFFD})},
        FixCase{"EmptyStaysEmpty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each letter alone, first, last and inside a run takes the matching form of its own entry; a
// right-joining letter never joins forward, so it has no initial or medial shape of its own.
TEST(PersianTextEngine, EveryLetterTakesItsFormFromContext) {
  const char32_t beh = 0x0628;
  for (const auto& e : PersianTextEngine::Map()) {
    const char32_t l = e.letter;
    SCOPED_TRACE(static_cast<int>(l));
    EXPECT_EQ(test::CodePoints(PersianTextEngine::Fix(U({l}))), std::vector<char32_t>{e.glyph.Isolated});
    // Alone before beh: initial when it joins forward, else isolated (and beh isolated too).
    const auto before = test::CodePoints(PersianTextEngine::Fix(U({l, beh})));
    EXPECT_EQ(before[1], e.joinsNext ? e.glyph.Initial : e.glyph.Isolated);
    EXPECT_EQ(before[0], e.joinsNext ? char32_t{0xFE90} : char32_t{0xFE8F});
    EXPECT_EQ(test::CodePoints(PersianTextEngine::Fix(U({beh, l})))[0], e.glyph.Final);
    EXPECT_EQ(test::CodePoints(PersianTextEngine::Fix(U({beh, l, beh})))[1],
              e.joinsNext ? e.glyph.Medial : e.glyph.Final);
  }
}

TEST(PersianTextEngine, MapHoldsTheThirtyFourLettersWithEightRightJoining) {
  const auto map = PersianTextEngine::Map();
  ASSERT_EQ(map.size(), 34u);
  std::vector<char32_t> rightJoining;
  for (const auto& e : map) {
    if (e.joinsNext) continue;
    rightJoining.push_back(e.letter);
    EXPECT_EQ(e.glyph.Initial, e.glyph.Isolated);
    EXPECT_EQ(e.glyph.Medial, e.glyph.Final);
  }
  EXPECT_EQ(rightJoining,
            (std::vector<char32_t>{0x0622, 0x0627, 0x062F, 0x0630, 0x0631, 0x0632, 0x0698, 0x0648}));
  EXPECT_EQ(PersianTextEngine::Find(0x0643), nullptr);
  EXPECT_EQ(PersianTextEngine::Find(0xFE8F), nullptr);
}

// Longer than the shaper's stack buffer: the two-walk path must give the same shapes.
TEST(PersianTextEngine, LongTextShapesLikeShortOnes) {
  const std::string word = U({0x067E, 0x0647, 0x067E, 0x0627, 0x062F, ' '});
  std::string longText;
  std::string expected;
  const std::string shapedWord = PersianTextEngine::Fix(word);
  for (int i = 0; i < 100; ++i) {
    longText += word;
    expected = shapedWord + expected;
  }
  ASSERT_GT(longText.size(), 256u);
  EXPECT_EQ(PersianTextEngine::Fix(longText), expected);
}

struct NumberCase {
  std::string input;
  std::string expected;
};

TEST(ToPersianNumber, ReplacesOnlyAsciiDigits) {
  const NumberCase cases[] = {
      {"", ""},
      {"0123456789", U({0x06F0, 0x06F1, 0x06F2, 0x06F3, 0x06F4, 0x06F5, 0x06F6, 0x06F7, 0x06F8, 0x06F9})},
      {"-120", U({'-', 0x06F1, 0x06F2, 0x06F0})},
      {"1.5,2:3", U({0x06F1, '.', 0x06F5, ',', 0x06F2, ':', 0x06F3})},
      {"abc", "abc"},
      {U({0xFEB1, ' ', '4'}), U({0xFEB1, ' ', 0x06F4})},
      {U({0x06F5}), U({0x06F5})},  // already Persian
  };
  for (const auto& c : cases) EXPECT_EQ(game::SaveManager::ToPersianNumber(c.input), c.expected) << c.input;
}

}  // namespace
