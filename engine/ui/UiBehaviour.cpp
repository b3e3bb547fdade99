/*
 * Finds a UI component's rectangle, canvas and system, and reports enabling, disabling and
 * destruction so that canvases rebuild their nodes.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform* UiBehaviour::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* UiBehaviour::canvas() const { return canvas_.get(); }

UiSystem* UiBehaviour::ui() const { return engine().GetSystem<UiSystem>(); }

void UiBehaviour::MarkStructureDirty() const {
  if (UiSystem* s = ui()) s->MarkStructureDirty();
}

// Overrides must call this base version, or canvases are not told of the change.
void UiBehaviour::OnEnable() { MarkStructureDirty(); }
void UiBehaviour::OnDisable() { MarkStructureDirty(); }
void UiBehaviour::OnDestroy() { MarkStructureDirty(); }

}  // namespace engine
