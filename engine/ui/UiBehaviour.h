#pragma once
// Base of the UI components that live in a canvas. The canvas calls OnCanvasUpdate on each of them
// once per frame, before it lays out rectangles and builds meshes, with real (unscaled) time: UI
// keeps moving while the game is frozen.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class RectTransform;
class UiSystem;

class UiBehaviour : public Component {
 public:
  // The rectangle of this object (null for an object laid out without one).
  RectTransform* rectTransform() const;
  // The canvas this object is drawn by, as of the last layout (null outside a canvas).
  Canvas* canvas() const;
  // The UI system of the engine, or null when none is installed.
  UiSystem* ui() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Effective interactability from the fade groups above (set by the canvas each frame).
  bool groupsAllowInteraction() const { return groupsInteractable_; }

 protected:
  // Once per frame while the object is drawn by a canvas; dt is real seconds.
  virtual void OnCanvasUpdate(float /*unscaledDt*/) {}
  // After the canvas has laid out every rectangle (sizes are current).
  virtual void OnLayoutDone() {}
  // Something about this object's place in the tree changed (enabled, parent, siblings).
  void MarkStructureDirty() const;

 private:
  friend class UiSystem;
  Ref<Canvas> canvas_;
  bool groupsInteractable_ = true;
};

}  // namespace engine
