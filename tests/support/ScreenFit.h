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

// One line per label that does not fit; empty when all do. A label's text stays inside its box
// and is narrower than the box by `margin` on each side (a text that fills its box edge to edge
// reads as cut; one aligned to an edge may touch that edge). UI units.
inline std::vector<std::string> Misfits(engine::Engine& eng, float margin = 2) {
  constexpr float kSlack = 0.5f;
  if (auto* ui = eng.GetSystem<engine::UiSystem>()) ui->Update();
  std::vector<std::string> out;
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
    const Box box{r.min, r.max()};
    Box screen = CanvasBox(*canvas->GetComponent<engine::RectTransform>());
    // Parked off the screen (a bar slid away) or hidden by its viewport: nothing is drawn.
    if (!drawn.Meets(screen)) return;
    if (mask) {
      const Box clip = CanvasBox(*mask->GetComponent<engine::RectTransform>());
      if (!drawn.Meets(clip)) return;
      screen = clip;
    }
    std::ostringstream why;
    const engine::Vec2 extent = own.max - own.min;
    if (!own.Inside(box, kSlack) || extent.x > r.size.x - 2 * margin || extent.y > r.size.y)
      why << "text " << own.max.x - own.min.x << " x " << own.max.y - own.min.y << " leaves its box "
          << r.size.x << " x " << r.size.y;
    if (!drawn.Inside(screen, kSlack)) {
      if (!why.str().empty()) why << "; ";
      why << "leaves the " << (mask ? "viewport" : "screen") << " (drawn " << drawn.min.x << ".."
          << drawn.max.x << ", " << drawn.min.y << ".." << drawn.max.y << ")";
    }
    if (!why.str().empty()) out.push_back(PathOf(go) + ": " + why.str());
  });
  return out;
}

}  // namespace screenfit
