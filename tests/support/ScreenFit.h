#pragma once
// Whether what the labels of a scene draw fits: every active label's drawn text (its glyphs, with
// any outline or shadow) must lie inside its own rectangle and inside the screen. A label under a
// clipping viewport (a scroll view) is held to the viewport instead of the screen; a label parked
// wholly off the screen or outside its viewport, or faded out by its groups, draws nothing and is
// skipped.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace screenfit {

struct Box {
  engine::Vec2 min{1e30f}, max{-1e30f};
  void Add(engine::Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool Empty() const { return min.x > max.x; }
  bool Inside(const Box& outer, float slack) const {
    return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack && max.x <= outer.max.x + slack &&
           max.y <= outer.max.y + slack;
  }
  bool Meets(const Box& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
};

// The path of an object from its scene root, for messages.
inline std::string PathOf(const engine::GameObject& go) {
  std::string path = go.name();
  for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

inline Box CanvasBox(const engine::RectTransform& r) {
  engine::Vec2 c[4];
  r.GetCanvasCorners(c);
  Box b;
  for (const auto& p : c) b.Add(p);
  return b;
}

// A label that draws something: its text's extent in its own rectangle's units (own), its
// rectangle (box), what it draws in its canvas's units (drawn), and the screen or viewport it must
// stay in, in the same units. Labels parked off the screen, hidden by their viewport or faded out
// are left out.
struct DrawnLabel {
  const engine::GameObject* go;
  const engine::Canvas* canvas;
  Box own, box, drawn, screen;
  bool masked;
  // What it draws, in screen pixels.
  Box Pixels() const {
    const float s = canvas->scaleFactor();
    return {drawn.min * s, drawn.max * s};
  }
};

inline std::vector<DrawnLabel> DrawnLabels(engine::Engine& eng) {
  if (auto* ui = eng.GetSystem<engine::UiSystem>()) ui->Update();
  std::vector<DrawnLabel> out;
  eng.ForEachObject([&](engine::GameObject& go) {
    if (!go.activeInHierarchy()) return;
    auto* text = go.GetComponent<engine::Text>();
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!text || !text->enabled() || !rect || !rect->laidOut() || text->text().empty()) return;
    if (text->color.a <= 0) return;
    // Faded out whole, or under a clipping viewport.
    const engine::RectMask* mask = nullptr;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
      if (auto* g = t->gameObject().GetComponent<engine::CanvasGroup>(); g && g->alpha <= 0) return;
      if (!mask) mask = t->gameObject().GetComponent<engine::RectMask>();
    }
    const engine::Canvas* canvas = rect->canvas();
    if (!canvas) return;

    Box own, drawn;
    for (const auto& v : text->mesh().vertices()) {
      own.Add(engine::Vec2(v.position));
      drawn.Add(engine::Vec2(rect->localToCanvas() * engine::Vec4(v.position, 1)));
    }
    if (own.Empty()) return;
    const engine::Rect& r = rect->rect();
    Box screen = CanvasBox(*canvas->GetComponent<engine::RectTransform>());
    // Parked off the screen (a bar slid away) or hidden by its viewport: nothing is drawn.
    if (!drawn.Meets(screen)) return;
    if (mask) {
      const Box clip = CanvasBox(*mask->GetComponent<engine::RectTransform>());
      if (!drawn.Meets(clip)) return;
      screen = clip;
    }
    out.push_back({&go, canvas, own, Box{r.min, r.max()}, drawn, screen, mask != nullptr});
  });
  return out;
}

// One line per label that does not fit; empty when all do. A label's text stays inside its box
// and is narrower than the box by `margin` on each side (a text that fills its box edge to edge
// reads as cut; one aligned to an edge may touch that edge). UI units.
inline std::vector<std::string> Misfits(engine::Engine& eng, float margin = 2) {
  constexpr float kSlack = 0.5f;
  std::vector<std::string> out;
  for (const DrawnLabel& l : DrawnLabels(eng)) {
    std::ostringstream why;
    const engine::Vec2 extent = l.own.max - l.own.min;
    const engine::Vec2 size = l.box.max - l.box.min;
    if (!l.own.Inside(l.box, kSlack) || extent.x > size.x - 2 * margin || extent.y > size.y)
      why << "text " << extent.x << " x " << extent.y << " leaves its box " << size.x << " x " << size.y;
    if (!l.drawn.Inside(l.screen, kSlack)) {
      if (!why.str().empty()) why << "; ";
      why << "leaves the " << (l.masked ? "viewport" : "screen") << " (drawn " << l.drawn.min.x << ".."
          << l.drawn.max.x << ", " << l.drawn.min.y << ".." << l.drawn.max.y << ")";
    }
    if (!why.str().empty()) out.push_back(PathOf(*l.go) + ": " + why.str());
  }
  return out;
}

// The box of a rectangle on a screen canvas, in screen pixels.
inline Box ScreenBox(const engine::RectTransform& r) {
  Box b = CanvasBox(r);
  if (const engine::Canvas* c = r.canvas()) {
    b.min *= c->scaleFactor();
    b.max *= c->scaleFactor();
  }
  return b;
}

// One line per drawn label that `cover` (a box in screen pixels, named `name`) lies over; the
// labels of `own` and its children, the cover's own text, are left out.
inline std::vector<std::string> Hidden(engine::Engine& eng, const std::string& name, const Box& cover,
                                       const engine::GameObject* own = nullptr) {
  std::vector<std::string> out;
  for (const DrawnLabel& l : DrawnLabels(eng)) {
    if (own && l.go->transform().IsChildOf(own->transform())) continue;
    const Box text = l.Pixels();
    if (!text.Meets(cover)) continue;
    std::ostringstream why;
    why << name << " (" << cover.min.x << ".." << cover.max.x << ", " << cover.min.y << ".." << cover.max.y
        << ") lies over " << PathOf(*l.go) << " (" << text.min.x << ".." << text.max.x << ", " << text.min.y
        << ".." << text.max.y << ")";
    out.push_back(why.str());
  }
  return out;
}

// Whether an object is on screen for the player: active, not faded out by its groups, and its
// rectangle (when it has one) at least partly on its canvas's screen.
inline bool OnScreen(const engine::GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  for (const engine::Transform* t = &go.transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<engine::CanvasGroup>(); g && g->alpha <= 0) return false;
  const auto* rect = go.GetComponent<engine::RectTransform>();
  if (!rect || !rect->laidOut() || !rect->canvas()) return true;
  return CanvasBox(*rect).Meets(CanvasBox(*rect->canvas()->GetComponent<engine::RectTransform>()));
}

// One line per object of `paths` (paths from the scene root, as PathOf gives them) that is on
// screen, naming `where`: the HUD pieces a screen must not show.
inline std::vector<std::string> ShownAmong(engine::Engine& eng, const std::string& where,
                                           const std::vector<std::string>& paths) {
  if (auto* ui = eng.GetSystem<engine::UiSystem>()) ui->Update();
  std::vector<std::string> out;
  eng.ForEachObject([&](engine::GameObject& go) {
    const std::string path = PathOf(go);
    for (const std::string& p : paths)
      if (path == p && OnScreen(go)) out.push_back(p + " shows " + where);
  });
  return out;
}

}  // namespace screenfit
