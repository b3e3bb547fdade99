// Text: UTF-8 decoding, strictly left-to-right placement of code points, wrapping (also filling
// lines from the end of a reversed string), alignment, best fit, and the missing-glyph box.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestScene.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {

using engine::PlacedGlyph;
using engine::TextLayout;
using engine::TextLayoutSettings;
using engine::Vec2;
using uitest::UiScene;

// "پهپاد" as presentation forms in visual order.
const char* const kPahpad = "\uFEA9\uFE8E\uFB59\uFEEC\uFB58";

// Checks text from its bytes to the drawn mesh. The fixture's Lay decodes a string and passes the
// code points to one shared TextLayout, whose line count the tests read afterwards, while the
// returned glyphs give pen positions and order. The last three tests use whole labels on a canvas
// instead, stepping a frame after each change so that the label can lay itself out before its
// size, mesh or rebuild count is read.
TEST(TextDecode, Utf8ToCodePoints) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // Each valid sequence gives one code point whatever its length, while in the malformed ones
  // every bad byte gives its own U+FFFD, so the three surrogate bytes give three.
  const Case cases[] = {
      {"abc", U"abc"},
      {kPahpad, U"\uFEA9\uFE8E\uFB59\uFEEC\uFB58"},
      {"\xC3\xA9\xF0\x9F\x98\x80", U"\u00E9\U0001F600"},
      {"a\xFFz", U"a\uFFFDz"},                  // a byte that starts nothing
      {"\xE2\x82", U"\uFFFD\uFFFD"},            // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    TextLayout::Decode(c.in, got);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.out) << c.in;
  }
}

class TextLayoutTest : public UiScene {
 protected:
  engine::Font& font() { return *ui->DefaultFont(false); }
  std::vector<PlacedGlyph> Lay(const std::string& text, TextLayoutSettings s, bool* fits = nullptr) {
    std::vector<char32_t> cps;
    TextLayout::Decode(text, cps);
    std::vector<PlacedGlyph> glyphs;
    const bool f = layout.Layout(font(), cps, s, glyphs);
    if (fits) *fits = f;
    return glyphs;
  }
  // Kept as a member because lineCount() is read after Lay has returned, and it describes the
  // latest layout only.
  TextLayout layout;
};

TEST_F(TextLayoutTest, CodePointsGoLeftToRightInStringOrder) {
  // font() dereferences this pointer, so a missing default font has to stop the test here.
  ASSERT_NE(ui->DefaultFont(false), nullptr);
  TextLayoutSettings s;
  s.extents = {1000, 100};
  const auto glyphs = Lay(kPahpad, s);
  ASSERT_EQ(glyphs.size(), 5u);
  // U+FEA9 comes first in the string; a layout that reordered right-to-left text would put U+FB58
  // here.
  const uint32_t firstGlyph = font().Glyph(0xFEA9).glyphIndex;
  EXPECT_EQ(glyphs[0].glyphIndex, firstGlyph) << "no reordering";
  for (size_t i = 1; i < glyphs.size(); ++i) {
    EXPECT_GT(glyphs[i].pen.x, glyphs[i - 1].pen.x);
    EXPECT_EQ(glyphs[i].pen.y, glyphs[0].pen.y);
  }
  EXPECT_FALSE(font().Glyph(0xFB58).missing);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndFillsReversedLinesFromTheEnd) {
  TextLayoutSettings s;
  s.fontSize = 40;
  s.extents = {200, 400};
  const std::string text = "aaa bbb ccc";
  // "aaa bbb" is six letters and a space; counting seven advances of 'a' leaves some room for the
  // letters' differing widths.
  const float lineWidth = font().Glyph('a').advance * 40 * 7 + font().Glyph(' ').advance * 40;
  ASSERT_LT(lineWidth, 200.0f) << "two words fit a line";
  ASSERT_GT(lineWidth + font().Glyph(' ').advance * 40 + font().Glyph('c').advance * 120, 200.0f);

  auto glyphs = Lay(text, s);
  ASSERT_EQ(layout.lineCount(), 2);
  // Eleven code points give nine glyphs, as the two spaces place none; that makes index 6 the
  // first 'c'.
  ASSERT_EQ(glyphs.size(), 9u);
  EXPECT_EQ(glyphs[6].pen.x, 0) << "'ccc' starts the second line";
  EXPECT_LT(glyphs[6].pen.y, glyphs[0].pen.y);

  // Right-to-left lines: the end of the string ("bbb ccc") is the top line, still drawn left to
  // right; "aaa" goes below it.
  s.rightToLeftLines = true;
  glyphs = Lay(text, s);
  ASSERT_EQ(layout.lineCount(), 2);
  ASSERT_EQ(glyphs.size(), 9u);
  // Glyphs come out line by line from the top, so "bbb ccc" takes indices 0 to 5 and "aaa" starts
  // at 6.
  EXPECT_EQ(glyphs[0].glyphIndex, font().Glyph('b').glyphIndex);
  EXPECT_EQ(glyphs[0].pen.x, 0);
  EXPECT_EQ(glyphs[5].glyphIndex, font().Glyph('c').glyphIndex);
  EXPECT_EQ(glyphs[6].glyphIndex, font().Glyph('a').glyphIndex);
  EXPECT_LT(glyphs[6].pen.y, glyphs[0].pen.y);
}

TEST_F(TextLayoutTest, ANonJoinerKeepsItsWordWhole) {
  // "خبر می‌دهند" shaped for a label: the verb's two parts joined by a zero-width non-joiner
  // (U+200C), not a space. In visual order: dal final, noon medial, heh initial, dal isolated,
  // ZWNJ, farsi yeh final, meem initial, space, reh final, beh medial, khah initial.
  const std::string text = "\uFEAA\uFEE8\uFEEB\uFEA9\u200C\uFBFD\uFEE3 \uFEAE\uFE92\uFEA7";
  std::vector<char32_t> cps;
  TextLayout::Decode(text, cps);
  auto widthOf = [&](size_t begin, size_t end) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += font().Glyph(cps[i]).advance * 40;
    return w;
  };
  EXPECT_EQ(font().Glyph(0x200C).advance, 0) << "the non-joiner takes no room";
  TextLayoutSettings s;
  s.fontSize = 40;
  s.rightToLeftLines = true;

  // Room for the verb but not the sentence. The sentence starts at the string's end, so "خبر"
  // takes the first line and the verb goes whole onto the second.
  s.extents = {widthOf(0, 7) + 1, 400};
  auto glyphs = Lay(text, s);
  ASSERT_EQ(layout.lineCount(), 2);
  ASSERT_EQ(glyphs.size(), 10u);
  EXPECT_EQ(glyphs[0].glyphIndex, font().Glyph(0xFEAE).glyphIndex);
  EXPECT_EQ(glyphs[3].glyphIndex, font().Glyph(0xFEAA).glyphIndex);
  EXPECT_EQ(glyphs[9].glyphIndex, font().Glyph(0xFEE3).glyphIndex);
  EXPECT_LT(glyphs[3].pen.y, glyphs[0].pen.y);
  EXPECT_EQ(glyphs[3].pen.y, glyphs[9].pen.y) << "\u0645\u06CC and its verb share a line";

  // Room for "خبر" or "دهند" alone: the non-joiner is no place to break, so the text does not fit (best
  // fit shrinks it) rather than showing "می" apart from its verb.
  s.extents = {std::max(widthOf(0, 4), widthOf(8, 11)) + 1, 400};
  ASSERT_LT(s.extents.x, widthOf(0, 7));
  bool fits = true;
  Lay(text, s, &fits);
  EXPECT_FALSE(fits);
}

TEST_F(TextLayoutTest, LineFeedsAndAlignment) {
  TextLayoutSettings s;
  s.fontSize = 30;
  s.extents = {600, 300};
  s.alignment = engine::TextAnchor::MiddleRight;
  const auto glyphs = Lay("ab\nc", s);
  ASSERT_EQ(layout.lineCount(), 2);
  // The line feed breaks the line but places no glyph of its own.
  ASSERT_EQ(glyphs.size(), 3u);
  const float c = font().Glyph('c').advance * 30;
  // The pen marks a glyph's left side, so a last glyph flush with the right edge starts one
  // advance before 600.
  EXPECT_NEAR(glyphs[2].pen.x, 600 - c, 1e-3f) << "right aligned";
  // The block is centred vertically.
  const float top = glyphs[0].pen.y + font().ascender() * 30;
  // The descender is signed and lies below the baseline, so it is added just like the ascender;
  // the middle of the block is then half of 300.
  const float bottom = glyphs[2].pen.y + font().descender() * 30;
  EXPECT_NEAR((top + bottom) * 0.5f, 150, 1e-2f);
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFit) {
  TextLayoutSettings s;
  s.fontSize = 40;
  s.extents = {1000, 100};  // room for two lines at most
  bool fits = true;
  Lay("1\n2\n3\n4", s, &fits);
  EXPECT_FALSE(fits);
  // The first line needs ascender minus descender, each further one a line height. If both came to
  // 45 units, 55 would be left after the first line, giving 1 + 1 = 2.
  EXPECT_EQ(layout.lineCount(), 1 + static_cast<int>((100 - (font().ascender() - font().descender()) * 40) /
                                                     (font().lineHeight() * 40)));
  // Overflow ignores the height limit, so all four lines stay.
  s.verticalOverflow = engine::VerticalWrapMode::Overflow;
  Lay("1\n2\n3\n4", s, &fits);
  EXPECT_EQ(layout.lineCount(), 4);
}

TEST_F(UiScene, BestFitPicksTheLargestSizeThatFits) {
  auto* r = Rect("label", Vec2(0.5f), Vec2(300, 60));
  auto* label = Add<engine::Text>(r);
  label->bestFit = true;
  label->bestFitMinSize = 10;
  label->bestFitMaxSize = 80;
  label->SetText("a fairly long sentence to shrink");
  Frame();
  // The size in use is read back from the label; best fit searches between the minimum and maximum
  // set above.
  const int shrunk = label->appliedFontSize();
  EXPECT_LT(shrunk, 40);
  EXPECT_GE(shrunk, 10);
  EXPECT_LE(label->preferredHeight(), 60.0f);

  label->SetText("ok");
  Frame();
  // The search must start afresh for each text: one that only ever shrank would keep the long
  // sentence's size.
  EXPECT_GT(label->appliedFontSize(), shrunk) << "a short text grows back";
  EXPECT_LE(label->preferredHeight(), 60.0f);
}

TEST_F(UiScene, MissingGlyphDrawsTheBoxAndIsLoggedOnce) {
  engine::LogCapture log;
  auto* r = Rect("label", Vec2(0.5f), Vec2(600, 100));
  auto* label = Add<engine::Text>(r);
  label->SetText("\U0010FFFDx\U0010FFFD");
  Frame();
  // A missing glyph still takes a quad of four vertices, so three code points give 12.
  EXPECT_EQ(label->mesh().vertices().size(), 3u * 4u) << "two boxes and the x";
  // The same code point is missing again in a new layout, which must not add a second warning.
  label->SetText("\U0010FFFD");
  Frame();
  EXPECT_EQ(log.warnings(), 1) << log.text();
  EXPECT_TRUE(log.Contains("U+10FFFD"));
}

TEST_F(UiScene, ChangingTheTextRebuildsOnlyThatLabel) {
  auto* a = Add<engine::Text>(Rect("a", Vec2(0.5f), Vec2(600, 100)));
  auto* b = Add<engine::Text>(Rect("b", Vec2(0.5f), Vec2(600, 100), Vec2(0, 200)));
  a->SetText("10");
  b->SetText("static");
  Frame();
  // Counts are taken after the first frame, so the initial build of both labels is left out of the
  // comparison.
  const uint64_t ra = a->rebuildCount(), rb = b->rebuildCount();
  a->SetText("9");
  Frame();
  EXPECT_EQ(a->rebuildCount(), ra + 1);
  EXPECT_EQ(b->rebuildCount(), rb);
  // Setting equal text must not mark the label dirty, so the count stays where the "9" left it.
  a->SetText("9");  // the same text again
  Frame();
  EXPECT_EQ(a->rebuildCount(), ra + 1);
}

}  // namespace
