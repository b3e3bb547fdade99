/*
 * Turns UTF-8 into code points, splits these into lines and places one glyph for each visible
 * character, measured by the font's advances times the font size. Layout drives the work:
 * BreakLines fills lines_ and brokeWord_, then Layout drops lines that do not fit, measures the
 * block and walks a baseline down from its top. Line count, widest line and height stay readable
 * until the next Layout. Decode keeps no state, so one decoded text can be laid out at several
 * sizes.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

// The unnamed parameter only selects the overload. The table is static, so the returned reference
// stays valid after the call.
const std::vector<std::pair<TextAnchor, const char*>>& EnumNamesOf(TextAnchor) {
  static const std::vector<std::pair<TextAnchor, const char*>> names = {
      {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
  return names;
}
const std::vector<std::pair<HorizontalWrapMode, const char*>>& EnumNamesOf(HorizontalWrapMode) {
  static const std::vector<std::pair<HorizontalWrapMode, const char*>> names = {
      {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}};
  return names;
}
const std::vector<std::pair<VerticalWrapMode, const char*>>& EnumNamesOf(VerticalWrapMode) {
  static const std::vector<std::pair<VerticalWrapMode, const char*>> names = {
      {VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}};
  return names;
}

void TextLayout::Decode(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      len = 4;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a good character after a cut-off sequence survives: E2 82 41
      // gives U+FFFD twice, then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
}

namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }
}  // namespace

// Fills lines greedily in one pass. The last push is unconditional, so even empty text yields one
// line; Layout's shown - 1 relies on that.
void TextLayout::BreakLines(Font& font, const std::vector<char32_t>& text, const TextLayoutSettings& s) {
  lines_.clear();
  brokeWord_ = false;
  const size_t n = text.size();
  const bool reversed = s.rightToLeftLines;
  // Work in "reading order" positions k = 0..n-1; with right-to-left lines, position k is the
  // text's character n-1-k, so lines are taken from the end of the string.
  auto at = [&](size_t k) { return reversed ? text[n - 1 - k] : text[k]; };
  auto advance = [&](size_t k) { return font.Glyph(at(k)).advance * s.fontSize; };
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  // The slack keeps rounding in the summed advances from wrapping a line that just fits.
  const float maxWidth = s.extents.x + 1e-3f;

  std::vector<Line> lines;
  size_t start = 0;
  float width = 0;
  size_t lastSpace = SIZE_MAX;
  auto widthOf = [&](size_t a, size_t b) {
    float w = 0;
    for (size_t k = a; k < b; ++k) w += advance(k);
    return w;
  };
  for (size_t k = 0; k < n; ++k) {
    const char32_t c = at(k);
    if (c == U'\n' || c == U'\r') {
      lines.push_back({start, k, width});
      if (c == U'\r' && k + 1 < n && at(k + 1) == U'\n') ++k;
      start = k + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    const float a = advance(k);
    // A space never starts a wrap; it may hang past the edge. k > start gives a glyph wider than
    // the rectangle its own line instead of leaving an empty one before it.
    if (wrap && !IsSpace(c) && width + a > maxWidth && k > start) {
      if (lastSpace != SIZE_MAX && lastSpace >= start) {
        // The breaking space belongs to neither line. With advances of 10 and room for 40, "ab cd"
        // overflows at 'd': the first line is [0, 2) with width 20, and the next starts at 3 with
        // the 10 of 'c' already counted.
        lines.push_back({start, lastSpace, widthOf(start, lastSpace)});
        start = lastSpace + 1;
      } else {
        lines.push_back({start, k, width});
        start = k;
        brokeWord_ = true;
      }
      lastSpace = SIZE_MAX;
      width = widthOf(start, k);
    }
    if (IsSpace(c)) lastSpace = k;
    width += a;
  }
  lines.push_back({start, n, width});

  // Back to indices of the text.
  for (Line& l : lines) {
    // A space that ended a wrapped line is not drawn at its end.
    while (l.end > l.begin && IsSpace(at(l.end - 1)) && wrap) {
      // The end moves first, so it then indexes the dropped space whose advance is taken off the
      // width.
      --l.end;
      l.width -= advance(l.end);
    }
    if (reversed) {
      // Reversing swaps the ends: with n = 10, reading range [0, 4) becomes text range [6, 10).
      const size_t b = n - l.end, e = n - l.begin;
      l.begin = b;
      l.end = e;
    }
    lines_.push_back(l);
  }
}

bool TextLayout::Layout(Font& font, const std::vector<char32_t>& text, const TextLayoutSettings& s,
                        std::vector<PlacedGlyph>& glyphs, std::vector<Vec2>* caretStops) {
  glyphs.clear();
  BreakLines(font, text, s);
  const float size = s.fontSize;
  const float lineStep = font.lineHeight() * size * s.lineSpacing;
  const float blockFor1 = (font.ascender() - font.descender()) * size;
  size_t shown = lines_.size();
  bool fits = !brokeWord_;
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    // Lines that do not fit are dropped; the first line always shows.
    while (shown > 1 && blockFor1 + static_cast<float>(shown - 1) * lineStep > s.extents.y + 1e-3f) --shown;
    // The first line stays even when it alone is too tall, so that case is tested separately.
    if (shown < lines_.size() || blockFor1 > s.extents.y + 1e-3f) fits = false;
  } else if (blockFor1 + static_cast<float>(shown - 1) * lineStep > s.extents.y + 1e-3f) {
    fits = false;
  }
  lines_.resize(shown);
  height_ = blockFor1 + static_cast<float>(shown > 0 ? shown - 1 : 0) * lineStep;
  widest_ = 0;
  for (const Line& l : lines_) widest_ = std::max(widest_, l.width);
  if (s.horizontalOverflow == HorizontalWrapMode::Overflow && widest_ > s.extents.x + 1e-3f) fits = false;

  const int a = static_cast<int>(s.alignment);
  // The anchors run row by row, three to a row: LowerCenter is 7, so column 1 and row 2.
  // Reordering TextAnchor would break this.
  const int column = a % 3, row = a / 3;
  // The block's upper edge, with y pointing up: a middle row in a height of 100 with a block of 40
  // gives 70, leaving 30 above and below.
  float top = s.extents.y;  // upper
  if (row == 1)
    top = (s.extents.y + height_) * 0.5f;
  else if (row == 2)
    top = height_;
  float baseline = top - font.ascender() * size;
  // Each index gets a default stop first, because the loop below does not reach all of them, such
  // as spaces trimmed at a wrap.
  if (caretStops)
    caretStops->assign(text.size() + 1, Vec2(column == 0   ? 0
                                             : column == 1 ? s.extents.x * 0.5f
                                                           : s.extents.x,
                                             baseline));
  for (const Line& l : lines_) {
    float x = 0;
    if (column == 1)
      x = (s.extents.x - l.width) * 0.5f;
    else if (column == 2)
      x = s.extents.x - l.width;
    for (size_t i = l.begin; i < l.end; ++i) {
      const char32_t c = text[i];
      const Font::GlyphInfo& g = font.Glyph(c);
      if (caretStops) (*caretStops)[i] = Vec2(x, baseline);
      if (!IsSpace(c) && c != U'\n' && c != U'\r') glyphs.push_back({g.glyphIndex, Vec2(x, baseline)});
      x += g.advance * size;
    }
    if (caretStops) {
      (*caretStops)[l.end] = Vec2(x, baseline);
      // Characters after the last shown line (truncated) keep the caret at its end.
      if (&l == &lines_.back())
        for (size_t i = l.end + 1; i <= text.size(); ++i) (*caretStops)[i] = Vec2(x, baseline);
    }
    baseline -= lineStep;
  }
  return fits;
}

}  // namespace engine
