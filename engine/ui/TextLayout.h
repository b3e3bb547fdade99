#pragma once
// Lays a label's code points out in its rectangle, strictly one after the other from left to
// right (no shaping, no reordering: Persian arrives as presentation forms in visual order).
// Lines break at explicit line feeds and, when wrapping, at spaces (a word wider than the
// rectangle is broken between characters). With right-to-left lines, lines are filled from the
// end of the string, so a reversed sentence still reads top to bottom in the right order.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
const std::vector<std::pair<TextAnchor, const char*>>& EnumNamesOf(TextAnchor);
const std::vector<std::pair<HorizontalWrapMode, const char*>>& EnumNamesOf(HorizontalWrapMode);
const std::vector<std::pair<VerticalWrapMode, const char*>>& EnumNamesOf(VerticalWrapMode);

struct TextLayoutSettings {
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool rightToLeftLines = false;
  Vec2 extents{0};  // the rectangle's size
};

struct PlacedGlyph {
  uint32_t glyphIndex = 0;
  Vec2 pen{0};  // on the baseline, relative to the rectangle's bottom-left corner
};

class TextLayout {
 public:
  // UTF-8 to code points; a malformed sequence becomes U+FFFD.
  static void Decode(std::string_view utf8, std::vector<char32_t>& out);

  // Places the glyphs into glyphs (cleared first). Returns whether the text fits the rectangle
  // at this size: every line shown, no word broken.
  // caretStops, when given, receives for each index 0..n of the text the pen position before
  // that character (index n: after the last one), for a caret.
  bool Layout(Font& font, const std::vector<char32_t>& text, const TextLayoutSettings& settings,
              std::vector<PlacedGlyph>& glyphs, std::vector<Vec2>* caretStops = nullptr);

  // Of the last Layout.
  int lineCount() const { return static_cast<int>(lines_.size()); }
  float widestLine() const { return widest_; }
  float height() const { return height_; }

 private:
  struct Line {
    size_t begin = 0, end = 0;  // indices of the text
    float width = 0;
  };
  void BreakLines(Font& font, const std::vector<char32_t>& text, const TextLayoutSettings& s);

  std::vector<Line> lines_;
  float widest_ = 0;
  float height_ = 0;
  bool brokeWord_ = false;
};

}  // namespace engine
