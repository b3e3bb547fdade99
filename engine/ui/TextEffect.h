#pragma once
// An outline or a drop shadow for the graphic on the same object (a label, usually), so that pale
// text stays legible over a bright world: the graphic's triangles are drawn again in effectColor,
// shifted by effectDistance (once for a shadow, toward the four diagonals for an outline),
// beneath the graphic itself. The copies take on the graphic's own alpha, so a label that blinks
// or fades takes its outline with it.
#include <utility>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class VertexHelper;

enum class TextEffectStyle { Shadow, Outline };
const std::vector<std::pair<TextEffectStyle, const char*>>& EnumNamesOf(TextEffectStyle);

class TextEffect : public Component {
 public:
  TextEffectStyle style = TextEffectStyle::Outline;
  Color effectColor{0, 0, 0, 0.8f};
  // UI units; a shadow falls this way, an outline reaches this far along each axis.
  Vec2 effectDistance{3, -3};

  static void Reflect(TypeBuilder<TextEffect>& t);

  // Adds the copies to a mesh that the graphic has just filled.
  void ModifyMesh(VertexHelper& vh) const;
  // The graphic is rebuilt with the effect's current fields before its next draw.
  void SetDirty();

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
};

}  // namespace engine
