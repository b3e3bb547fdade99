#pragma once
// A label: UTF-8 text drawn with the UI's face (regular or bold, or a font asset), one code point
// after the other from left to right, with size, colour, alignment, line spacing, wrapping and
// best-fit shrinking. Right-to-left lines fill from the end of the string, for sentences stored
// reversed (visual order) that wrap over several lines.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class FontStyle { Normal, Bold };
const std::vector<std::pair<FontStyle, const char*>>& EnumNamesOf(FontStyle);

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  AssetRef<Font> font;  // empty: the UI's face in fontStyle
  FontStyle fontStyle = FontStyle::Normal;
  int fontSize = 36;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Shrinks (or grows) the size to the largest in bestFitMinSize .. bestFitMaxSize that fits.
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
  bool rightToLeftLines = false;

  static void Reflect(TypeBuilder<Text>& t);

  // The label's text (scene key "text"). Kept behind a setter so callers cannot hold on to a
  // reference that the next change invalidates.
  void SetText(std::string utf8) { text_ = std::move(utf8); }
  const std::string& text() const { return text_; }

  // The font the label draws with (the default one until the UI has resolved it).
  Font* activeFont() const;
  // The size used by the last layout (differs from fontSize under best fit).
  int appliedFontSize() const { return appliedSize_; }
  // Of the last layout, in UI units.
  float preferredWidth() const { return preferredWidth_; }
  float preferredHeight() const { return preferredHeight_; }
  int lineCount() const { return lineCount_; }

  const Texture* mainTexture() const override;

  // A caret before code point index (an input field's), drawn width units wide; index < 0 hides it.
  void SetCaret(int index, const Color& caretColor, float width);
  int caretIndex() const { return caretIndex_; }
  // Pen position before code point index (on the baseline, in own space) as of the last layout.
  Vec2 CaretStop(int index) const;

 protected:
  void OnPopulateMesh(VertexHelper& vh, const Rect& r) override;
  bool MeshInputsChanged() override;

 private:
  struct Inputs {
    const Font* font = nullptr;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 0;
    float lineSpacing = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int bestFitMinSize = 0, bestFitMaxSize = 0;
    bool rightToLeftLines = false;
    int caretIndex = -1;
    Color caretColor;
    float caretWidth = 0;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs Current() const;
  Font* ResolveFont() const;

  std::string text_;
  Inputs built_;
  std::string builtText_;
  bool hasBuilt_ = false;
  int appliedSize_ = 0;
  float preferredWidth_ = 0, preferredHeight_ = 0;
  int lineCount_ = 0;
  // Reused between rebuilds so a label that changes every frame allocates nothing.
  std::vector<char32_t> codePoints_;
  std::vector<PlacedGlyph> glyphs_;
  TextLayout layout_;
  std::vector<Vec2> caretStops_;
  Vec2 layoutOrigin_{0};
  int caretIndex_ = -1;
  Color caretColor_ = Color::Black();
  float caretWidth_ = 3;
};

}  // namespace engine
