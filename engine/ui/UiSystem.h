#pragma once
// The UI as an engine system: keeps the enabled canvases, lays them out and rebuilds their meshes
// once a frame (only what changed), runs the event system, and draws screen canvases over the 3D
// view and world canvases inside each camera's pass.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Canvas;
class EventSystem;
class Font;
class Graphic;
class RectTransform;
class Scene;
class TextInput;

class UiSystem : public EngineSystem, public OverlayDrawer, public WorldOverlayDrawer {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // Registers the UI component types and the font and sprite loaders with scene data; adds the
  // UI and event systems to the engine and the UI's overlays to its renderer, if it has one.
  static UiSystem& Install(Engine& engine);
  static void RegisterTypes(Engine& engine);

  Engine& engine() const { return engine_; }
  EventSystem* eventSystem() const { return eventSystem_; }
  TextInput& textInput() { return *textInput_; }

  // The game's face (regular, bold) under the asset folder's fonts/.
  static constexpr const char* kDefaultFontFiles[2] = {"Vazirmatn-Regular.ttf", "Vazirmatn-Bold.ttf"};
  // The game's face from the asset folder's fonts/, else DejaVu Sans from the system's font
  // folder; null (logged once) when neither exists.
  Font* DefaultFont(bool bold);
  // The labels' typeface in the asset folder; the system's copy stands in while it is absent.
  static std::string DefaultFontPath(bool bold) {
    return std::string("fonts/") + kDefaultFontFiles[bold ? 1 : 0];
  }

  // Raised once a frame before meshes are rebuilt (graphics that animate their own vertices mark
  // themselves dirty here).
  UiEvent<> onWillRenderCanvases;

  // Runs the frame's UI work now if it has not run yet this frame.
  void Update();
  // Lays out and rebuilds every canvas now.
  void ForceUpdateCanvases();
  void MarkStructureDirty();

  // The top-most graphic that takes touches at a window position, or null.
  Graphic* Raycast(Vec2 screenPosition);
  // A window position in a rectangle's own space (false when its canvas is unknown).
  bool ScreenToLocal(const RectTransform& rect, Vec2 screenPosition, Vec2& local) const;

  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // Rasterises the glyphs the scene's texts draw, hidden ones included, at the sizes their
  // canvases show them (and every digit, for a text that shows a number): done as a scene
  // loads, so that a label shown or changed in play draws no new glyph then. Returns how many
  // glyphs were looked at.
  size_t WarmUpGlyphs(const Scene& scene);

  // ---- engine hooks -------------------------------------------------------------------------
  void Render() override;
  void ObjectDestroyed(GameObject&) override { MarkStructureDirty(); }
  void DrawOverlay(OverlayContext& context) override;
  void DrawWorldOverlay(OverlayContext& context) override;

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void SetEventSystem(EventSystem* events) { eventSystem_ = events; }
  // Adds the UI's overlays to the engine's renderer unless they are there already.
  void AttachToRenderer();

 private:
  void UpdateCanvas(Canvas& canvas, float dt);
  void RebuildNodes(Canvas& canvas);
  bool NodesValid(const Canvas& canvas) const;
  void LayOut(Canvas& canvas, bool force);
  void ComputeNode(Canvas& canvas, int index);
  void BuildMeshes(Canvas& canvas);
  void DrawCanvas(Canvas& canvas, OverlayContext& context, const Mat4& toClip, bool screen);
  bool IsNested(const Canvas& canvas) const;
  void SortCanvases();

  Engine& engine_;
  EventSystem* eventSystem_ = nullptr;
  std::unique_ptr<TextInput> textInput_;
  std::vector<Canvas*> canvases_;
  bool canvasesSorted_ = true;
  uint64_t canvasSequence_ = 0;
  uint64_t updatedFrame_ = UINT64_MAX;
  std::shared_ptr<Font> fonts_[2];
  bool fontTried_[2] = {false, false};
  std::vector<char> recomputed_;  // per node, reused
  int sceneLoadedListener_ = 0;
  std::vector<char32_t> warmCodePoints_;  // reused by WarmUpGlyphs
};

}  // namespace engine
