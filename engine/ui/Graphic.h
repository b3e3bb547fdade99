#pragma once
// Base of everything a canvas draws: a colour, whether it catches touches, and a mesh in its own
// rectangle's space that is rebuilt only when something it depends on changed. Derived graphics
// fill the mesh in OnPopulateMesh; a component that draws its own vertices (particles inside the
// UI) derives from Graphic, overrides OnPopulateMesh and calls SetVerticesDirty when they change.
// Every graphic is clipped by the masks above it.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/OverlayVertex.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Texture;

class Graphic : public UiBehaviour {
 public:
  Color color = Color::White();
  // Takes part in hit testing: touches on it reach its controls and do not pass behind it.
  bool raycastTarget = true;

  // Fields of a derived type that Reflect declares: color and raycastTarget.
  template <class T>
  static void ReflectGraphic(TypeBuilder<T>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }

  // The mesh is rebuilt before the next draw.
  void SetVerticesDirty() { verticesDirty_ = true; }
  // The texture the mesh is drawn with where OnPopulateMesh set none (null: plain white).
  virtual const Texture* mainTexture() const { return nullptr; }

  // A multiplier applied on top of color (a button's pressed look); not saved.
  void SetTint(const Color& tint) { tint_ = tint; }
  const Color& tint() const { return tint_; }

  // The built mesh, in own space (read by tests and by the canvas).
  const VertexHelper& mesh() const { return mesh_; }
  // Times the mesh was rebuilt (benchmarks and tests check that nothing is rebuilt needlessly).
  uint64_t rebuildCount() const { return rebuilds_; }

 protected:
  // Fills vh for a rectangle r of the graphic's own space. The default is a plain quad.
  virtual void OnPopulateMesh(VertexHelper& vh, const Rect& r);
  // Checked once per frame: true when an input of the mesh differs from the one last built. The
  // colour and the rectangle's size are checked by the base.
  virtual bool MeshInputsChanged() { return false; }
  // Pixels per UI unit the mesh is drawn at (text rasterises glyphs for it).
  float pixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  friend class UiSystem;
  VertexHelper mesh_;
  std::vector<OverlayVertex> drawVertices_;  // mesh_ times the colour multiplier
  Color tint_ = Color::White();
  Color builtColor_ = Color::Clear();
  Color builtMultiplier_ = Color::Clear();
  Vec2 builtSize_{-1};
  float pixelsPerUnit_ = 1;
  float builtPixelsPerUnit_ = 0;
  bool verticesDirty_ = true;
  uint64_t rebuilds_ = 0;
};

}  // namespace engine
