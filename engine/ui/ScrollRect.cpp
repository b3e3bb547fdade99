/*
 * Scrolls by writing the content's anchoredPosition, either from a drag or from the step in
 * OnCanvasUpdate. OnBeginDrag records where pointer and content started, OnDrag places the content
 * relative to those, and OnCanvasUpdate measures the velocity during the drag and spends it
 * afterwards. Edge limits rest on GetBounds, which expresses content and view in the viewport's
 * space, and on CalculateOffset, which gives the move that brings the content back over the view.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {

const std::vector<std::pair<ScrollMovementType, const char*>>& EnumNamesOf(ScrollMovementType) {
  static const std::vector<std::pair<ScrollMovementType, const char*>> names = {
      {ScrollMovementType::Unrestricted, "Unrestricted"},
      {ScrollMovementType::Elastic, "Elastic"},
      {ScrollMovementType::Clamped, "Clamped"}};
  return names;
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return rectTransform();
}

// Returns false, leaving both outputs as they were, until view and content have been laid out.
// Callers then apply no correction and report position 0.
bool ScrollRect::GetBounds(Bounds& view, Bounds& bounds) const {
  RectTransform* v = View();
  RectTransform* c = content.get();
  if (!v || !c || !v->laidOut() || !c->laidOut()) return false;
  view = {v->rect().min, v->rect().size};
  // The content's corners in the viewport's space, as laid out, moved by what changed since.
  Vec2 corners[4];
  c->GetCanvasCorners(corners);
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec2& p : corners) {
    const Vec2 l = v->CanvasToLocal(p);
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
  }
  // The corners date from the last layout, while anchoredPosition may have been written since.
  // Adding the difference lets several moves between two layouts see the current place.
  const Vec2 moved = c->anchoredPosition - c->laidOutPosition();
  bounds = {lo + moved, hi - lo};
  // Content smaller than the view is treated as view-sized around its pivot.
  for (int a = 0; a < 2; ++a) {
    // A content of 100 at 300..400 in a view of 0..400, with pivot 1, has its min lowered by 300
    // and becomes 0..400, so it rests against the top instead of being pulled to the bottom.
    if (bounds.size[a] < view.size[a]) {
      bounds.min[a] -= (view.size[a] - bounds.size[a]) * c->pivot[a];
      bounds.size[a] = view.size[a];
    }
  }
  return true;
}

// Gives the correction needed after the content has moved by delta. With the view at 0..400 and
// the content at 0..1000, a delta of 50 opens a gap at the low edge and yields -50. GetBounds
// makes the content at least as large as the view, so the two edges cannot both be open.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0);
  if (movementType == ScrollMovementType::Unrestricted) return offset;
  Bounds view, b;
  if (!GetBounds(view, b)) return offset;
  const bool enabled[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    const float lo = b.min[a] + delta[a], hi = b.min[a] + b.size[a] + delta[a];
    const float vlo = view.min[a], vhi = view.min[a] + view.size[a];
    if (lo > vlo + 1e-3f)
      offset[a] = vlo - lo;
    else if (hi < vhi - 1e-3f)
      offset[a] = vhi - hi;
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int a) const {
  Bounds view, b;
  if (!GetBounds(view, b)) return 0;
  const float range = b.size[a] - view.size[a];
  if (range <= 1e-4f) return view.min[a] > b.min[a] + 1e-3f ? 1.0f : 0.0f;
  // With the view at 0..400 and the content at -150..850 the range is 600, and the position is 150
  // / 600 = 0.25.
  return (view.min[a] - b.min[a]) / range;
}

// Inverse of NormalizedPosition: 0.25 over a range of 600 puts the content's min 150 below the
// view's. The value is not clamped, and a call before the first layout has no effect.
void ScrollRect::SetNormalizedPosition(float value, int a) {
  RectTransform* c = content.get();
  Bounds view, b;
  if (!c || !GetBounds(view, b)) return;
  const float range = b.size[a] - view.size[a];
  const float newMin = view.min[a] - value * range;
  const float delta = newMin - b.min[a];
  if (std::abs(delta) > 0.001f) {
    Vec2 p = c->anchoredPosition;
    p[a] += delta;
    c->anchoredPosition = p;
    // Without this, a jump made during a drag would be measured as finger speed by the next
    // OnCanvasUpdate.
    previousPosition_ = p;
  }
  velocity[a] = 0;
}

bool ScrollRect::LocalPointer(Vec2 screen, Vec2& local) const {
  RectTransform* v = View();
  UiSystem* system = ui();
  return v && system && system->ScreenToLocal(*v, screen, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vec2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // Starting from the press position, not the current one, keeps the distance the finger covered
  // before the drag was recognised.
  if (!content || !LocalPointer(e.pressPosition, pointerStart_)) return;
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  Vec2 local;
  if (!dragging_ || !c || !LocalPointer(e.position, local)) return;
  // Computed from the start of the drag rather than added up per event, so the rubber-band
  // reduction below does not accumulate.
  Vec2 position = contentStart_ + (local - pointerStart_);
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  const Vec2 offset = CalculateOffset(position - c->anchoredPosition);
  // This puts the content exactly at the edge; the elastic branch then gives back part of the
  // overshoot.
  position += offset;
  if (movementType == ScrollMovementType::Elastic) {
    Bounds view, b;
    GetBounds(view, b);
    for (int a = 0; a < 2; ++a) {
      if (offset[a] == 0 || view.size[a] <= 0) continue;
      // The further past the edge, the less the content follows the finger.
      const float over = offset[a];
      // In a view of 400, an overshoot of 100 gives (1 - 1 / 1.1375) * 400, about 48 units past
      // the edge. The result approaches the view's size but does not reach it, however far the
      // finger goes.
      const float rubber =
          (1 - 1 / (std::abs(over) * 0.55f / view.size[a] + 1)) * view.size[a] * (over < 0 ? -1.0f : 1.0f);
      position[a] -= rubber;
    }
  }
  c->anchoredPosition = position;
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnCanvasUpdate(float dt) {
  RectTransform* c = content.get();
  if (!c) return;
  if (dt > 0) {
    const Vec2 offset = CalculateOffset(Vec2(0));
    if (!dragging_ && (offset != Vec2(0) || velocity != Vec2(0))) {
      Vec2 position = c->anchoredPosition;
      for (int a = 0; a < 2; ++a) {
        // Past an edge the spring takes over from inertia on that axis. It starts from the current
        // velocity, so a fling runs on into the spring without a break.
        if (movementType == ScrollMovementType::Elastic && offset[a] != 0) {
          float speed = velocity[a];
          position[a] =
              SmoothDamp(position[a], position[a] + offset[a], speed, std::max(elasticity, 0.001f), dt);
          if (std::abs(speed) < 1) speed = 0;
          velocity[a] = speed;
        } else if (inertia) {
          // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
          // speed of 1000 is 135 after one second, however many steps that second is cut into.
          velocity[a] *= std::pow(Clamp01(decelerationRate), dt);
          if (std::abs(velocity[a]) < 1) velocity[a] = 0;
          position[a] += velocity[a] * dt;
        } else {
          velocity[a] = 0;
        }
      }
      if (!horizontal) velocity.x = 0, position.x = c->anchoredPosition.x;
      if (!vertical) velocity.y = 0, position.y = c->anchoredPosition.y;
      if (movementType == ScrollMovementType::Clamped)
        position += CalculateOffset(position - c->anchoredPosition);
      if (position != c->anchoredPosition) c->anchoredPosition = position;
    }
    if (dragging_ && inertia) {
      const Vec2 newVelocity = (c->anchoredPosition - previousPosition_) / dt;
      // Blends the new speed in gradually, about a sixth of it per frame at 60 frames a second, so
      // one uneven frame does not decide the speed at release.
      velocity = Lerp(velocity, newVelocity, Clamp01(dt * 10));
    }
  }
  // The pass right after touch handling has no time step; velocity is measured between frames.
  if (dt > 0) previousPosition_ = c->anchoredPosition;
  const Vec2 n = normalizedPosition();
  if (n != lastNormalized_) {
    const bool first = lastNormalized_.x < 0;
    lastNormalized_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

}  // namespace engine
