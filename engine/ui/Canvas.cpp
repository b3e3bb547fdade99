/*
 * Ties a canvas to the UiSystem: enabling registers it and disabling removes it, while layout and
 * rebuilding happen in that system. Without a UiSystem these steps are skipped.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/UiSystem.h"

namespace engine {

const std::vector<std::pair<CanvasRenderMode, const char*>>& EnumNamesOf(CanvasRenderMode) {
  static const std::vector<std::pair<CanvasRenderMode, const char*>> names = {
      {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
      {CanvasRenderMode::WorldSpace, "WorldSpace"}};
  return names;
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("dynamicPixelsPerUnit", &Canvas::dynamicPixelsPerUnit);
}

void Canvas::ForceUpdate() {
  if (UiSystem* s = ui()) s->ForceUpdateCanvases();
}

void Canvas::OnEnable() {
  UiBehaviour::OnEnable();
  // Asks for a fresh structure, since OnDisable emptied the lists.
  structureDirty_ = true;
  if (UiSystem* s = ui()) s->AddCanvas(this);
}

void Canvas::OnDisable() {
  UiBehaviour::OnDisable();
  if (UiSystem* s = ui()) s->RemoveCanvas(this);
  // The lists can hold plain pointers to behaviours, so none are kept while the canvas is
  // disabled.
  nodes_.clear();
  graphics_.clear();
  behaviours_.clear();
}

}  // namespace engine
