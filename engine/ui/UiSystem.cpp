/*
 * Runs the UI frame: it flattens each canvas's object tree into nodes, places the rectangles,
 * rebuilds the meshes whose inputs changed, then draws and hit-tests from those results. Update
 * does this once per frame count, whether the first call comes from Render or from a draw
 * callback. Within a canvas the order is nodes, behaviours, layout, meshes, and each stage reads
 * what the one before left in the Canvas. Drawing and Raycast walk the same lists in opposite
 * directions, so what is drawn last is hit first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiMesh.h"

namespace engine {

namespace {
constexpr int kOverlayOrder = 1000;  // above the renderer's own screen effects
}

namespace {

// The scale of a screen-overlay canvas on a screen of this size.
float OverlayScale(const Canvas& canvas, Vec2 screen) {
  const Vec2 ref = glm::max(canvas.referenceResolution, Vec2(1));
  const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
  // The two ratios are blended as logarithms, so doubling one axis and halving the other cancel
  // out at a match of 0.5. With a reference of 800x600 on a 1600x600 screen the logs are 1 and 0:
  // a match of 0 gives scale 2, 1 gives 1 and 0.5 gives about 1.41.
  return std::exp2(logW + (logH - logW) * Clamp01(canvas.matchWidthOrHeight));
}

bool IsDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'\u06F0' && c <= U'\u06F9'); }

// Neither active state nor enabled is checked, so labels that are hidden when the scene loads are
// visited too.
void WalkTexts(const GameObject& go, const std::function<void(Text&)>& visit) {
  for (const auto& c : go.components())
    if (auto* t = dynamic_cast<Text*>(c.get())) visit(*t);
  for (const Transform* child : go.transform().children()) WalkTexts(child->gameObject(), visit);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), textInput_(std::make_unique<TextInput>()) {
  // The listener captures this, which is why its id is kept for the destructor to remove it.
  sceneLoadedListener_ = engine_.scenes().AddSceneLoadedListener(
      [this](const std::string&) { WarmUpGlyphs(engine_.activeScene()); });
}

// Rasterizes the glyphs of the scene's labels ahead of their first drawing. The result counts
// rasterize requests, not distinct glyphs: a character that occurs twice counts twice.
size_t UiSystem::WarmUpGlyphs(const Scene& scene) {
  const Vec2 screen(static_cast<float>(engine_.input().screenWidth()),
                    static_cast<float>(engine_.input().screenHeight()));
  size_t looked = 0;
  const auto warm = [&](Text& text) {
    Font* font = text.activeFont();
    if (!font || text.text().empty()) return;
    const Canvas* canvas = text.gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    // Follows the same rule as BuildMeshes, so the pixel sizes match those used for drawing. The
    // scale is computed here because the canvas may not have been updated yet.
    const float ppu = canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay
                          ? OverlayScale(*canvas, screen)
                          : std::max(0.01f, canvas->dynamicPixelsPerUnit);
    TextLayout::Decode(text.text(), warmCodePoints_);
    // A label with one digit gets both full digit sets, since a counter that reads 7 now may need
    // 1 and 0 a moment later.
    if (std::any_of(warmCodePoints_.begin(), warmCodePoints_.end(), IsDigit)) {
      for (char32_t d = U'0'; d <= U'9'; ++d) warmCodePoints_.push_back(d);
      for (char32_t d = U'\u06F0'; d <= U'\u06F9'; ++d) warmCodePoints_.push_back(d);
    }
    // Under best fit the upper limit is warmed as well, but not the sizes between; a 0 marks the
    // absent second size. A size of 36 at 1.5 pixels per unit is rasterized at 54 pixels.
    const int sizes[2] = {std::max(1, text.fontSize), text.bestFit ? std::max(1, text.bestFitMaxSize) : 0};
    for (int size : sizes) {
      if (size <= 0) continue;
      const int pixels =
          std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * ppu)), 1, Font::kMaxPixelSize);
      for (char32_t cp : warmCodePoints_) {
        if (cp == U'\n' || !font->HasGlyph(cp)) continue;
        font->Rasterize(font->Glyph(cp).glyphIndex, pixels);
        ++looked;
      }
    }
  };
  for (const GameObject* root : scene.roots()) WalkTexts(*root, warm);
  return looked;
}

UiSystem::~UiSystem() {
  engine_.scenes().RemoveSceneListener(sceneLoadedListener_);
  // Whichever of the renderer and the UI goes first, the renderer must not keep this drawer.
  if (auto* r = engine_.GetSystem<RenderSystem>()) {
    r->RemoveOverlay(this);
    r->RemoveWorldOverlay(this);
  }
}

UiSystem& UiSystem::Install(Engine& engine) {
  // A repeated call returns the installed system and registers nothing again.
  if (UiSystem* existing = engine.GetSystem<UiSystem>()) return *existing;
  RegisterTypes(engine);
  UiSystem* ui = engine.AddSystem(std::make_unique<UiSystem>(engine));
  // The event system is built on a reference to the UI, so the UI has to exist first and is told
  // about it afterwards.
  EventSystem* events = engine.AddSystem(std::make_unique<EventSystem>(*ui));
  ui->SetEventSystem(events);
  ui->AttachToRenderer();
  return *ui;
}

void UiSystem::AttachToRenderer() {
  // The app may swap the renderer (null for GL) after installing the UI: join whichever is there.
  RenderSystem* r = engine_.GetSystem<RenderSystem>();
  // Without a renderer nothing is lost: Update calls this again on each new frame.
  if (!r) return;
  // Both registrations are made together, so finding this drawer among the screen overlays stands
  // for the world ones too.
  for (auto& o : r->overlays())
    if (o.drawer == this) return;
  r->AddOverlay(this, kOverlayOrder);
  r->AddWorldOverlay(this, kOverlayOrder);
}

void UiSystem::RegisterTypes(Engine& engine) {
  RegisterComponent<RectTransform>("RectTransform");
  RegisterComponent<Canvas>("Canvas");
  RegisterComponent<CanvasGroup>("CanvasGroup");
  RegisterComponent<RectMask>("RectMask");
  RegisterComponent<Image>("Image");
  RegisterComponent<RawImage>("RawImage");
  RegisterComponent<Text>("Text");
  RegisterComponent<TextEffect>("TextEffect");
  RegisterComponent<UiMesh>("UiMesh");
  RegisterComponent<Button>("Button");
  RegisterComponent<InputField>("InputField");
  RegisterComponent<Toggle>("Toggle");
  RegisterComponent<Slider>("Slider");
  RegisterComponent<ScrollRect>("ScrollRect");
  RegisterComponent<UiAnimator>("UiAnimator");
  RegisterComponent<LayoutGroup>("LayoutGroup");
  RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
  Assets& a = engine.assets();
  // A loader that is already registered is kept, so an application can put its own in place before
  // installing the UI.
  if (!a.HasLoader<Texture>()) Texture::RegisterLoader(a);
  if (!a.HasLoader<Sprite>()) Sprite::RegisterLoader(a);
  if (!a.HasLoader<Font>()) Font::RegisterLoader(a);
}

Font* UiSystem::DefaultFont(bool bold) {
  const int i = bold ? 1 : 0;
  if (!fontTried_[i]) {
    // Set before loading, so each weight is tried once: a failure is logged a single time and
    // later calls return the stored null.
    fontTried_[i] = true;
    const char* file = bold ? kDefaultFontFiles[1] : kDefaultFontFiles[0];
    const char* fallback = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    Assets& assets = engine_.assets();
    std::error_code ec;
    const std::filesystem::path local = assets.Resolve(DefaultFontPath(bold));
    // The system's copy stands in only for a font the asset folder does not have: a broken one
    // is a broken asset folder.
    const bool localPresent = !local.empty() && std::filesystem::symlink_status(local, ec).type() !=
                                                    std::filesystem::file_type::not_found;
    // symlink_status looks at the link itself, so a dangling link counts as present and takes this
    // branch instead of the system's copy.
    if (localPresent) {
      std::string why;
      fonts_[i] = Font::Load(local, &why);
      if (!fonts_[i]) Log::Error("UI: ", why, "; labels stay empty");
      return fonts_[i].get();
    }
    if (!fonts_[i]) {
      // A stripped asset folder still shows its labels in the system's DejaVu Sans.
      const std::filesystem::path system =
          std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fallback;
      if (std::filesystem::exists(system, ec)) fonts_[i] = Font::Load(system);
    }
    if (!fonts_[i])
      Log::Error("UI: no ", file, " in the asset folder's fonts/ nor ", fallback,
                 " in the system; labels stay empty");
  }
  return fonts_[i].get();
}

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
  // The sequence number breaks ties between equal sortingOrder values. A canvas that is removed
  // and added again gets a new number and so sorts after its older equals.
  canvas->order_ = canvasSequence_++;
  canvases_.push_back(canvas);
  canvasesSorted_ = false;
}

void UiSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

void UiSystem::MarkStructureDirty() {
  // The change is not traced to one canvas, so all are marked; each rebuilds its nodes in its next
  // UpdateCanvas, or later in the current one when a behaviour caused the change.
  for (Canvas* c : canvases_) c->structureDirty_ = true;
}

void UiSystem::SortCanvases() {
  if (!canvasesSorted_) {
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
      return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
    });
    canvasesSorted_ = true;
  }
  // sortingOrder is a public field: a change since the last sort re-sorts.
  for (size_t i = 1; i < canvases_.size(); ++i)
    if (canvases_[i - 1]->sortingOrder > canvases_[i]->sortingOrder) {
      canvasesSorted_ = false;
      // The nested call sorts first, after which no neighbours are out of order, so it does not
      // recurse again.
      SortCanvases();
      return;
    }
}

// Only active and enabled canvases above count: with the outer one disabled, the inner canvas
// stands on its own from its next update.
bool UiSystem::IsNested(const Canvas& canvas) const {
  for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return true;
  return false;
}

// ---- the frame ---------------------------------------------------------------------------------

void UiSystem::Render() { Update(); }

void UiSystem::Update() {
  if (updatedFrame_ == engine_.time().frameCount) return;
  // Recorded before the work starts, so a call that comes back here from a listener or behaviour
  // returns at once and time advances only once.
  updatedFrame_ = engine_.time().frameCount;
  AttachToRenderer();
  ForceUpdateCanvases();
  if (eventSystem_ && eventSystem_->Process()) {
    // Handlers may have changed the UI: lay it out again so this frame shows it (no time passes).
    SortCanvases();
    for (size_t i = 0; i < canvases_.size(); ++i) UpdateCanvas(*canvases_[i], 0);
  }
}

// There is no frame guard here: each call hands the behaviours the frame's whole unscaled delta,
// so an extra call moves animations on further.
void UiSystem::ForceUpdateCanvases() {
  const float dt = engine_.time().unscaledDeltaTime;
  onWillRenderCanvases.Invoke();
  // Sorted after the event, so canvases that its listeners add or reorder are taken into account.
  SortCanvases();
  // Behaviours may enable or disable canvases while they update.
  for (size_t i = 0; i < canvases_.size(); ++i) UpdateCanvas(*canvases_[i], dt);
}

void UiSystem::UpdateCanvas(Canvas& canvas, float dt) {
  // The outer canvas holds this one's objects among its own nodes. Empty lists make drawing and
  // hit testing pass over the inner canvas, and make NodesValid fail, which rebuilds it once it is
  // no longer nested.
  if (IsNested(canvas)) {
    canvas.nodes_.clear();
    canvas.graphics_.clear();
    canvas.behaviours_.clear();
    return;
  }
  bool force = false;
  if (canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
    const Vec2 screen(static_cast<float>(engine_.input().screenWidth()),
                      static_cast<float>(engine_.input().screenHeight()));
    const float scale = OverlayScale(canvas, screen);
    if (screen != canvas.screenSize_ || scale != canvas.scaleFactor_) {
      canvas.scaleFactor_ = scale;
      // The canvas size is in UI units: a 1600x1200 screen at scale 2 is 800x600 units.
      canvas.size_ = screen / scale;
      canvas.screenSize_ = screen;
      force = true;
    }
  } else {
    canvas.scaleFactor_ = 1;
    RectTransform* r = canvas.GetComponent<RectTransform>();
    canvas.size_ = r ? r->sizeDelta : Vec2(100);
    // Forgetting the screen size makes a later switch back to overlay mode count as a change,
    // which recomputes scale and size.
    canvas.screenSize_ = Vec2(0);
  }
  if (canvas.structureDirty_ || !NodesValid(canvas)) RebuildNodes(canvas);

  // Behaviours first: they move rectangles (sliders, scroll views, animators) that layout then
  // places. One that changes the tree's shape makes the nodes be rebuilt before layout.
  for (size_t i = 0; i < canvas.behaviours_.size(); ++i) {
    auto [b, node] = canvas.behaviours_[i];
    // This is the value of the last layout, or the default true for nodes just rebuilt; it is
    // refreshed below, before OnLayoutDone.
    b->groupsInteractable_ = canvas.nodes_[static_cast<size_t>(node)].interactable;
    b->OnCanvasUpdate(dt);
    // The remaining entries describe the old tree and may refer to components that have left it,
    // so the loop stops. Behaviours after this one miss the pass.
    if (canvas.structureDirty_) break;
  }
  if (canvas.structureDirty_) {
    RebuildNodes(canvas);
    force = true;
  }
  LayOut(canvas, force);
  for (auto [b, node] : canvas.behaviours_) {
    b->groupsInteractable_ = canvas.nodes_[static_cast<size_t>(node)].interactable;
    b->OnLayoutDone();
  }
  BuildMeshes(canvas);
}

// Finds changes to the tree that did not set structureDirty_: deactivated, moved or reordered
// objects and changed child counts. A child that was inactive at the last rebuild has no node, so
// activating it is not noticed here and depends on the flag.
bool UiSystem::NodesValid(const Canvas& canvas) const {
  const auto& nodes = canvas.nodes_;
  if (nodes.empty()) return false;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& n = nodes[i];
    if (!n.object->activeInHierarchy() || n.transform->childCount() != n.childCount) return false;
    if (n.parent >= 0) {
      const Transform* p = nodes[static_cast<size_t>(n.parent)].transform;
      // Parents precede their children in the list, so the parent's child count has already been
      // confirmed and the stored sibling index is in range for GetChild.
      if (n.transform->parent() != p || p->GetChild(n.siblingIndex) != n.transform) return false;
    }
  }
  return true;
}

void UiSystem::RebuildNodes(Canvas& canvas) {
  canvas.structureDirty_ = false;
  canvas.nodes_.clear();
  canvas.graphics_.clear();
  canvas.behaviours_.clear();
  canvas.anyLayoutGroup_ = false;
  auto visit = [&](auto& self, Transform& t, int parent, size_t sibling) -> void {
    const int index = static_cast<int>(canvas.nodes_.size());
    canvas.nodes_.emplace_back();
    {
      // This reference lives only in the inner block: visiting children appends to nodes_ and may
      // reallocate it, so afterwards the node is reached by index.
      UiNode& n = canvas.nodes_.back();
      n.object = &t.gameObject();
      n.transform = &t;
      n.parent = parent;
      n.siblingIndex = sibling;
      n.childCount = t.childCount();
      for (auto& c : n.object->components()) {
        if (!c->enabled() || c->IsDestroyRequested()) continue;
        Component* comp = c.get();
        // The first enabled component of each of these kinds wins, whereas every enabled graphic
        // and behaviour is listed.
        if (auto* r = dynamic_cast<RectTransform*>(comp); r && !n.rect) n.rect = r;
        if (auto* g = dynamic_cast<CanvasGroup*>(comp); g && !n.group) n.group = g;
        if (auto* m = dynamic_cast<RectMask*>(comp); m && !n.mask) n.mask = m;
        if (auto* l = dynamic_cast<LayoutGroup*>(comp); l && !n.layout) n.layout = l;
        if (auto* g = dynamic_cast<Graphic*>(comp)) canvas.graphics_.push_back({g, index});
        if (auto* b = dynamic_cast<UiBehaviour*>(comp)) {
          b->canvas_ = &canvas;
          canvas.behaviours_.push_back({b, index});
        }
      }
      if (n.layout) canvas.anyLayoutGroup_ = true;
    }
    for (size_t i = 0; i < t.childCount(); ++i) {
      Transform* child = t.GetChild(i);
      // The index passed on counts inactive siblings too, because NodesValid gives it to GetChild.
      if (child->gameObject().activeInHierarchy()) self(self, *child, index, i);
    }
    // For a root with children A and B, where A has one child, the nodes are root, A, A's child, B
    // and their ends are 4, 3, 3, 4.
    canvas.nodes_[static_cast<size_t>(index)].end = static_cast<int>(canvas.nodes_.size());
  };
  visit(visit, canvas.transform(), -1, 0);
  for (auto& g : canvas.graphics_) g.graphic->SetVerticesDirty();
}

// Computes one rectangle and its matrix from the parent's results, so the parent must be up to
// date. Rectangles are measured from the object's own pivot, which is the origin of its space.
void UiSystem::ComputeNode(Canvas& canvas, int index) {
  UiNode& n = canvas.nodes_[static_cast<size_t>(index)];
  if (n.parent < 0) {
    if (canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
      // The screen canvas's origin is its bottom-left corner; its own rectangle is centred.
      n.rectSize = canvas.size_;
      // An 800x600 canvas gets a rectangle from (-400, -300), and the shift by (400, 300) brings
      // that corner to the origin.
      n.rectMin = -canvas.size_ * 0.5f;
      n.toCanvas = glm::translate(Mat4(1), Vec3(canvas.size_ * 0.5f, 0));
    } else {
      const Vec2 pivot = n.rect ? n.rect->pivot : Vec2(0.5f);
      n.rectSize = canvas.size_;
      n.rectMin = -pivot * canvas.size_;
      n.toCanvas = Mat4(1);  // the object's transform places it in the world
    }
  } else {
    const UiNode& p = canvas.nodes_[static_cast<size_t>(n.parent)];
    Vec2 pivotPos(0);
    if (n.rect) {
      const RectTransform& r = *n.rect;
      const Vec2 a0 = p.rectMin + p.rectSize * r.anchorMin;
      const Vec2 a1 = p.rectMin + p.rectSize * r.anchorMax;
      // With a parent 400 wide starting at -200, anchors 0 and 1, pivot 0.5 and sizeDelta -20, the
      // width is 380, the pivot lands at 0 and the left edge at -190: a margin of 10 on each side.
      // Equal anchors make the first term zero, so sizeDelta is then the size itself.
      n.rectSize = (a1 - a0) + r.sizeDelta;
      pivotPos = a0 + (a1 - a0) * r.pivot + r.anchoredPosition;
      n.rectMin = -r.pivot * n.rectSize;
    } else {
      n.rectMin = p.rectMin;
      n.rectSize = p.rectSize;
    }
    // Only rotation and scale come from the transform; its position is not used, as anchors and
    // anchoredPosition decide the place. Both act around the pivot.
    const Transform& t = *n.transform;
    Mat4 local = glm::translate(Mat4(1), Vec3(pivotPos, 0)) * glm::mat4_cast(t.localRotation());
    local = glm::scale(local, t.localScale());
    n.toCanvas = p.toCanvas * local;
  }
  if (n.rect) {
    n.rect->rect_ = {n.rectMin, n.rectSize};
    n.rect->localToCanvas_ = n.toCanvas;
    n.rect->laidOutPosition_ = n.rect->anchoredPosition;
    n.rect->laidOut_ = true;
  }
  // The inputs just used are remembered, so that LayOut can tell next time whether this node must
  // be computed again.
  n.transformVersion = n.transform->version();
  if (n.rect) {
    n.inAnchorMin = n.rect->anchorMin;
    n.inAnchorMax = n.rect->anchorMax;
    n.inPosition = n.rect->anchoredPosition;
    n.inSizeDelta = n.rect->sizeDelta;
    n.inPivot = n.rect->pivot;
  }
  n.laidOut = true;
}

// A single forward pass is enough because parents come before their children: a recomputed parent
// is already flagged when its children ask, and the inherited values are already final.
void UiSystem::LayOut(Canvas& canvas, bool force) {
  auto& nodes = canvas.nodes_;
  recomputed_.assign(nodes.size(), 0);
  // Clip rectangles are collected anew on each pass, even when no rectangle moved, and the nodes'
  // indices into them are assigned again below.
  canvas.clips_.clear();
  const bool screen = canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay;
  for (size_t i = 0; i < nodes.size(); ++i) {
    UiNode& n = nodes[i];
    bool dirty = force || !n.laidOut || n.transform->version() != n.transformVersion;
    if (!dirty && n.parent >= 0) dirty = recomputed_[static_cast<size_t>(n.parent)] != 0;
    if (!dirty && n.rect) {
      const RectTransform& r = *n.rect;
      dirty = r.anchorMin != n.inAnchorMin || r.anchorMax != n.inAnchorMax ||
              r.anchoredPosition != n.inPosition || r.sizeDelta != n.inSizeDelta || r.pivot != n.inPivot;
    }
    // Overlay canvases signal a new size through force; a world canvas is compared with its last
    // size here.
    if (!dirty && n.parent < 0 && !screen) dirty = canvas.size_ != n.rectSize;
    if (dirty) {
      ComputeNode(canvas, static_cast<int>(i));
      recomputed_[i] = 1;
    }
    // A layout group places its children (before they are visited) from their sizes.
    if (n.layout && n.layout->isActiveAndEnabled() && n.layout->Arrange(canvas, static_cast<int>(i))) {
      // When the group reports a change its own node is computed again and flagged, which makes
      // its children recompute when their turn comes.
      ComputeNode(canvas, static_cast<int>(i));
      recomputed_[i] = 1;
    }

    // Opacity, interactability and clipping follow the groups and masks above.
    UiNode& m = nodes[i];
    const UiNode* p = m.parent >= 0 ? &nodes[static_cast<size_t>(m.parent)] : nullptr;
    // Inherited on each pass, clean nodes included, so a fading group reaches its descendants
    // without any rectangle being recomputed.
    m.alpha = p ? p->alpha : 1.0f;
    m.interactable = p ? p->interactable : true;
    m.blocksRaycasts = p ? p->blocksRaycasts : true;
    m.clip = p ? p->clip : -1;
    if (m.group) {
      const CanvasGroup& g = *m.group;
      // Normally opacities multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
      // starts over with its own values, but keeps the clip inherited from masks above.
      if (g.ignoreParentGroups) {
        m.alpha = g.alpha;
        m.interactable = g.interactable;
        m.blocksRaycasts = g.blocksRaycasts;
      } else {
        m.alpha *= g.alpha;
        m.interactable = m.interactable && g.interactable;
        m.blocksRaycasts = m.blocksRaycasts && g.blocksRaycasts;
      }
    }
    // Masks clip only on overlay canvases; in world space clip stays -1.
    if (m.mask && screen) {
      const float s = canvas.scaleFactor_;
      Vec2 lo(1e30f), hi(-1e30f);
      const Vec2 a = m.rectMin, b = m.rectMin + m.rectSize;
      const Vec2 corners[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
      // The box around all four corners is taken, so a rotated mask clips to its upright bounding
      // box, not to its tilted edges.
      for (const Vec2& c : corners) {
        const Vec2 px = Vec2(m.toCanvas * Vec4(c, 0, 1)) * s;
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
      }
      RectInt r{static_cast<int>(std::floor(lo.x + 0.5f)), static_cast<int>(std::floor(lo.y + 0.5f)), 0, 0};
      // Each edge is rounded and the size is their difference, so two masks that share an edge
      // meet without a gap: 10.4 to 20.6 becomes 10 to 21, width 11.
      r.width = std::max(0, static_cast<int>(std::floor(hi.x + 0.5f)) - r.x);
      r.height = std::max(0, static_cast<int>(std::floor(hi.y + 0.5f)) - r.y);
      if (m.clip >= 0) {
        const RectInt& o = canvas.clips_[static_cast<size_t>(m.clip)];
        const int x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const int x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
        // A nested mask is cut to the one above it. Where they do not overlap the size becomes 0,
        // and DrawCanvas skips what lies inside.
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
      }
      canvas.clips_.push_back(r);
      m.clip = static_cast<int>(canvas.clips_.size()) - 1;
    }
  }
}

void UiSystem::BuildMeshes(Canvas& canvas) {
  const float ppu = canvas.renderMode == CanvasRenderMode::ScreenSpaceOverlay
                        ? canvas.scaleFactor_
                        : std::max(0.01f, canvas.dynamicPixelsPerUnit);
  for (const UiGraphicEntry& e : canvas.graphics_) {
    Graphic& g = *e.graphic;
    const UiNode& n = canvas.nodes_[static_cast<size_t>(e.node)];
    g.pixelsPerUnit_ = ppu;
    // Called on its own line so that it runs for each graphic on every pass; inside the condition
    // below, a dirty flag would skip it.
    bool rebuild = g.MeshInputsChanged();
    rebuild = rebuild || g.verticesDirty_ || g.builtSize_ != n.rectSize || g.builtPixelsPerUnit_ != ppu ||
              g.builtColor_ != g.color;
    // Tint and group opacity are kept out of mesh_ and applied to a copy of its vertices, so a
    // fade or a tint change recolours without refilling the mesh.
    const Color multiplier = g.tint_ * Color(1, 1, 1, n.alpha);
    if (rebuild) {
      // Cleared before filling, so a graphic that marks itself dirty while it fills is rebuilt on
      // the next pass.
      g.verticesDirty_ = false;
      g.builtSize_ = n.rectSize;
      g.builtPixelsPerUnit_ = ppu;
      g.builtColor_ = g.color;
      g.mesh_.Clear();
      g.OnPopulateMesh(g.mesh_, Rect{n.rectMin, n.rectSize});
      // The effect works on the finished fill and before the multiplier, so its copies fade with
      // the graphic.
      if (const TextEffect* effect = g.GetComponent<TextEffect>(); effect && effect->enabled())
        effect->ModifyMesh(g.mesh_);
      g.mesh_.Finish(nullptr);
      ++g.rebuilds_;
    }
    if (rebuild || multiplier != g.builtMultiplier_) {
      g.builtMultiplier_ = multiplier;
      const auto& src = g.mesh_.vertices();
      g.drawVertices_.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) {
        g.drawVertices_[i] = src[i];
        g.drawVertices_[i].color = src[i].color * multiplier;
      }
    }
  }
}

// ---- drawing -----------------------------------------------------------------------------------

void UiSystem::DrawCanvas(Canvas& canvas, OverlayContext& context, const Mat4& toClip, bool screen) {
  for (const UiGraphicEntry& e : canvas.graphics_) {
    Graphic& g = *e.graphic;
    const UiNode& n = canvas.nodes_[static_cast<size_t>(e.node)];
    if (n.alpha <= 0 || g.drawVertices_.empty()) continue;
    const RectInt* clip = screen && n.clip >= 0 ? &canvas.clips_[static_cast<size_t>(n.clip)] : nullptr;
    if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
    const Mat4 transform = toClip * n.toCanvas;
    const auto& verts = g.drawVertices_;
    const auto& idx = g.mesh_.indices();
    for (const VertexHelper::Submesh& s : g.mesh_.submeshes()) {
      if (s.indexCount == 0) continue;
      // The main texture is asked for at draw time, so swapping it needs no new mesh.
      const Texture* texture = s.usesMainTexture ? g.mainTexture() : s.texture;
      context.DrawTriangles(texture, transform, std::span(verts).subspan(s.firstVertex, s.vertexCount),
                            std::span(idx).subspan(s.firstIndex, s.indexCount), clip);
    }
  }
}

void UiSystem::DrawOverlay(OverlayContext& context) {
  // Brings the UI up to date if the renderer draws before Render has run this frame; otherwise it
  // returns at once.
  Update();
  for (Canvas* c : canvases_) {
    if (c->renderMode != CanvasRenderMode::ScreenSpaceOverlay || c->nodes_.empty()) continue;
    const float s = c->scaleFactor_;
    // Vertices are in UI units, so they are scaled to pixels before the screen transform is
    // applied.
    DrawCanvas(*c, context, context.screenTransform() * glm::scale(Mat4(1), Vec3(s, s, 1)), true);
  }
}

void UiSystem::DrawWorldOverlay(OverlayContext& context) {
  Update();
  for (Canvas* c : canvases_) {
    if (c->renderMode != CanvasRenderMode::WorldSpace || c->nodes_.empty()) continue;
    // The root node's matrix is the identity here, so the canvas object's world matrix supplies
    // position, rotation and scale.
    DrawCanvas(*c, context, context.viewProjection() * c->transform().localToWorldMatrix(), false);
  }
}

// ---- hit testing -------------------------------------------------------------------------------

Graphic* UiSystem::Raycast(Vec2 screen) {
  // Tests against the rectangles of the last layout, from the last canvas and graphic back to the
  // first. Opacity plays no part: a fully faded graphic is still hit unless raycastTarget or a
  // group's blocksRaycasts is off.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas& c = **it;
    if (c.renderMode != CanvasRenderMode::ScreenSpaceOverlay || c.nodes_.empty()) continue;
    const Vec2 p = screen / c.scaleFactor_;
    for (auto g = c.graphics_.rbegin(); g != c.graphics_.rend(); ++g) {
      Graphic& graphic = *g->graphic;
      const UiNode& n = c.nodes_[static_cast<size_t>(g->node)];
      if (!graphic.raycastTarget || !n.blocksRaycasts || !graphic.isActiveAndEnabled()) continue;
      // Clip rectangles are in screen pixels, so they are tested with the raw point, while the
      // rectangle test below uses canvas units.
      if (n.clip >= 0 && !c.clips_[static_cast<size_t>(n.clip)].Contains(static_cast<int>(screen.x),
                                                                         static_cast<int>(screen.y)))
        continue;
      // The point is taken into the graphic's own space, so rotated and scaled graphics are hit by
      // their real shape.
      const Vec2 local = Vec2(glm::inverse(n.toCanvas) * Vec4(p, 0, 1));
      if (Rect{n.rectMin, n.rectSize}.Contains(local)) return &graphic;
    }
  }
  return nullptr;
}

bool UiSystem::ScreenToLocal(const RectTransform& rect, Vec2 screen, Vec2& local) const {
  const Canvas* c = rect.canvas();
  // On failure local is left as it was, so the caller has to check the result before using it.
  if (!c || c->renderMode != CanvasRenderMode::ScreenSpaceOverlay) return false;
  local = rect.CanvasToLocal(screen / c->scaleFactor_);
  return true;
}

}  // namespace engine
