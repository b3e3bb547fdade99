#pragma once
// A scroll view: dragging moves its content inside the viewport, with inertia after release and
// an elastic (or clamped) edge. Normalised positions run 0..1 per axis: horizontal 0 shows the
// content's left edge, vertical 1 its top. Movement runs on real time.
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };
const std::vector<std::pair<ScrollMovementType, const char*>>& EnumNamesOf(ScrollMovementType);

class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed kept after one second
  Vec2 velocity{0};
  UiEvent<Vec2> onValueChanged;

  static void Reflect(TypeBuilder<ScrollRect>& t);

  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  Vec2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  void SetNormalizedPosition(Vec2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
  }
  void StopMovement() { velocity = Vec2(0); }
  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 protected:
  void OnCanvasUpdate(float dt) override;

 private:
  struct Bounds {
    Vec2 min{0}, size{0};
  };
  RectTransform* View() const;
  bool GetBounds(Bounds& view, Bounds& contentBounds) const;
  Vec2 CalculateOffset(Vec2 delta) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  bool LocalPointer(Vec2 screen, Vec2& local) const;

  bool dragging_ = false;
  Vec2 pointerStart_{0};
  Vec2 contentStart_{0};
  Vec2 previousPosition_{0};
  Vec2 lastNormalized_{-1};
};

}  // namespace engine
