#pragma once
// How other subsystems (the UI toolkit, world-space health bars) draw through the renderer.
//
// A screen-space OverlayDrawer is called once per frame after every camera and its post-processes,
// in ascending order; it draws in pixels with the origin at the bottom left, through
// context.screenTransform(). A WorldOverlayDrawer is called inside each camera's pass, after its
// transparent objects and before its post-processes, with the camera's view-projection and the
// depth test on (depth writes off).
#include <cstdint>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/OverlayContext.h"
#include "engine/render/RectInt.h"

namespace engine {

class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  virtual void DrawOverlay(OverlayContext& context) = 0;
};

class WorldOverlayDrawer {
 public:
  virtual ~WorldOverlayDrawer() = default;
  // context.camera() is the camera being drawn; context.viewProjection() its view-projection.
  virtual void DrawWorldOverlay(OverlayContext& context) = 0;
};

}  // namespace engine
