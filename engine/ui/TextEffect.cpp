/*
 * Adds shifted, recoloured copies of a graphic's triangles to its mesh, one for a shadow and four
 * for an outline. SetDirty asks the graphic on the same object for the rebuild that brings a
 * change into view.
 */
#include "engine/ui/TextEffect.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

const std::vector<std::pair<TextEffectStyle, const char*>>& EnumNamesOf(TextEffectStyle) {
  static const std::vector<std::pair<TextEffectStyle, const char*>> names = {
      {TextEffectStyle::Shadow, "Shadow"}, {TextEffectStyle::Outline, "Outline"}};
  return names;
}

void TextEffect::Reflect(TypeBuilder<TextEffect>& t) {
  t.Field("style", &TextEffect::style)
      .Field("effectColor", &TextEffect::effectColor)
      .Field("effectDistance", &TextEffect::effectDistance);
}

void TextEffect::ModifyMesh(VertexHelper& vh) const {
  const Vec2 d = effectDistance;
  if (style == TextEffectStyle::Shadow) {
    const std::array<Vec2, 1> shadow = {d};
    vh.AddShiftedCopies(shadow, effectColor);
    return;
  }
  // A distance of (3, -3) gives (3, -3), (3, 3), (-3, -3) and (-3, 3), so its signs do not matter
  // here.
  const std::array<Vec2, 4> outline = {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)};
  vh.AddShiftedCopies(outline, effectColor);
}

// Writing the fields does not call this, so code that changes them must.
void TextEffect::SetDirty() {
  if (auto* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}

}  // namespace engine
