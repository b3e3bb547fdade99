#pragma once
// The root of a UI tree. A screen canvas is laid out on a reference resolution and scaled to the
// window, drawn over the 3D view; a world canvas sits in the scene (health bars over targets),
// placed by its object's transform, one UI unit per world unit before that transform's scale.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/math/Math.h"
#include "engine/render/RectInt.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiNode.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
const std::vector<std::pair<CanvasRenderMode, const char*>>& EnumNamesOf(CanvasRenderMode);

class Canvas : public UiBehaviour {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // Screen canvases: the layout's size in UI units, and how the scale follows the window: 0
  // matches the width, 1 the height, values between blend the two logarithmically.
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  // Higher orders draw above lower ones (ties: the order canvases were enabled).
  int sortingOrder = 0;
  // World canvases: pixels of glyph raster per UI unit (text sharpness).
  float dynamicPixelsPerUnit = 1;

  static void Reflect(TypeBuilder<Canvas>& t);

  // Window pixels per UI unit for a screen canvas (1 for a world canvas).
  float scaleFactor() const { return scaleFactor_; }
  // The canvas's size in UI units.
  Vec2 size() const { return size_; }

  // Lays out and rebuilds every canvas now, as the frame would (used before reading sizes of a
  // tree changed in the same frame).
  void ForceUpdate();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  friend class EventSystem;
  friend class LayoutGroup;
  std::vector<UiNode> nodes_;
  std::vector<UiGraphicEntry> graphics_;
  std::vector<std::pair<UiBehaviour*, int>> behaviours_;
  std::vector<RectInt> clips_;
  bool structureDirty_ = true;
  bool anyLayoutGroup_ = false;
  float scaleFactor_ = 1;
  Vec2 size_{1080, 1920};
  Vec2 screenSize_{0};
  uint64_t order_ = 0;
};

}  // namespace engine
