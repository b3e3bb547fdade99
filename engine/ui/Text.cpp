/*
 * Lays out a label's string and fills its mesh with one quad per placed glyph, plus an optional
 * caret. MeshInputsChanged compares the current settings and text with those of the last build,
 * and OnPopulateMesh decodes, picks a size, lays out and emits quads. The applied size, preferred
 * size, line count and caret positions come from that pass, so after SetText they stay as they
 * were until the next one.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const std::vector<std::pair<FontStyle, const char*>>& EnumNamesOf(FontStyle) {
  static const std::vector<std::pair<FontStyle, const char*>> names = {{FontStyle::Normal, "Normal"},
                                                                       {FontStyle::Bold, "Bold"}};
  return names;
}

void Text::Reflect(TypeBuilder<Text>& t) {
  ReflectGraphic(t);
  t.Field("text", &Text::text_)
      .Field("font", &Text::font)
      .Field("fontStyle", &Text::fontStyle)
      .Field("fontSize", &Text::fontSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow)
      .Field("bestFit", &Text::bestFit)
      .Field("bestFitMinSize", &Text::bestFitMinSize)
      .Field("bestFitMaxSize", &Text::bestFitMaxSize)
      .Field("rightToLeftLines", &Text::rightToLeftLines);
}

// The label's own font wins and fontStyle then has no effect. Without a font or a UI system the
// result is null, which callers must handle.
Font* Text::ResolveFont() const {
  if (font) return font.get();
  UiSystem* system = ui();
  return system ? system->DefaultFont(fontStyle == FontStyle::Bold) : nullptr;
}

Font* Text::activeFont() const { return ResolveFont(); }

const Texture* Text::mainTexture() const {
  Font* f = ResolveFont();
  return f ? f->page(0) : nullptr;
}

// A new setting that affects the mesh must be added here and to Inputs in the same order, or
// changing it will not trigger a rebuild.
Text::Inputs Text::Current() const {
  return {ResolveFont(),      fontStyle,        fontSize,    lineSpacing,    alignment,
          horizontalOverflow, verticalOverflow, bestFit,     bestFitMinSize, bestFitMaxSize,
          rightToLeftLines,   caretIndex_,      caretColor_, caretWidth_};
}

// Also records the new state when it returns true, so a second call without further changes
// returns false. The text is compared apart from Inputs, which avoids copying the string on each
// check.
bool Text::MeshInputsChanged() {
  const Inputs now = Current();
  if (hasBuilt_ && now == built_ && builtText_ == text_) return false;
  built_ = now;
  builtText_ = text_;
  hasBuilt_ = true;
  return true;
}

void Text::OnPopulateMesh(VertexHelper& vh, const Rect& r) {
  Font* f = ResolveFont();
  // Set before the font check so that a label without a font reports zero measurements, not those
  // of an earlier layout.
  appliedSize_ = fontSize;
  preferredWidth_ = preferredHeight_ = 0;
  lineCount_ = 0;
  if (!f) return;
  TextLayout::Decode(text_, codePoints_);
  TextLayoutSettings s;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.rightToLeftLines = rightToLeftLines;
  s.extents = r.size;
  int size = std::max(1, fontSize);
  if (bestFit) {
    // The largest whole size that fits, found by bisection (layout is cheap: no rasterising).
    int lo = std::max(1, std::min(bestFitMinSize, bestFitMaxSize)), hi = std::max(lo, bestFitMaxSize);
    // Stays at the smallest size if nothing fits. For 10 to 40 the first try is 25; if that fits,
    // the next is 33, otherwise 17.
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      s.fontSize = static_cast<float>(mid);
      if (layout_.Layout(*f, codePoints_, s, glyphs_)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = best;
  }
  s.fontSize = static_cast<float>(size);
  // Laid out again even after best fit, because glyphs_ holds the last size tried, which may not
  // be the one chosen. Caret stops are refreshed only while the caret is shown.
  layout_.Layout(*f, codePoints_, s, glyphs_, caretIndex_ >= 0 ? &caretStops_ : nullptr);
  layoutOrigin_ = r.min;
  appliedSize_ = size;
  preferredWidth_ = layout_.widestLine();
  preferredHeight_ = layout_.height();
  lineCount_ = layout_.lineCount();

  // Glyphs are rasterised for the pixels they cover on screen, then scaled back to UI units.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit())),
                                   1, Font::kMaxPixelSize);
  const float unitsPerPixel = static_cast<float>(size) / static_cast<float>(pixelSize);
  // One run per atlas page, in page order, so each page is one draw.
  for (int page = 0;; ++page) {
    bool any = false;
    for (const PlacedGlyph& g : glyphs_) {
      const Font::AtlasGlyph& a = f->Rasterize(g.glyphIndex, pixelSize);
      if (a.page != page) continue;
      if (!any) {
        vh.SetTexture(f->page(page));
        any = true;
      }
      const Vec2 min = r.min + g.pen + a.offset * unitsPerPixel;
      vh.AddQuad(min, min + a.size * unitsPerPixel, a.uvMin, a.uvMax, color);
    }
    // Read after the pass over the glyphs, so a page added by Rasterize during that pass is still
    // visited.
    if (page + 1 >= f->pageCount()) break;
  }
  if (caretIndex_ >= 0 && !caretStops_.empty()) {
    // An index past the end uses the last stop.
    const Vec2 stop = r.min + caretStops_[std::min(static_cast<size_t>(caretIndex_), caretStops_.size() - 1)];
    const float fs = static_cast<float>(size);
    vh.SetTexture(nullptr);
    vh.AddQuad({stop.x - caretWidth_ * 0.5f, stop.y + f->descender() * fs},
               {stop.x + caretWidth_ * 0.5f, stop.y + f->ascender() * fs}, Vec2(0), Vec2(1), caretColor_);
  }
}

// Only stores the values. They are part of Inputs, so the next MeshInputsChanged notices them.
void Text::SetCaret(int index, const Color& caretColor, float width) {
  caretIndex_ = index;
  caretColor_ = caretColor;
  caretWidth_ = width;
}

Vec2 Text::CaretStop(int index) const {
  if (caretStops_.empty() || index < 0) return layoutOrigin_;
  return layoutOrigin_ + caretStops_[std::min(static_cast<size_t>(index), caretStops_.size() - 1)];
}

}  // namespace engine
