#pragma once
// Routes touches into the UI. Each press casts one ray into the screen canvases; the top-most
// graphic that takes touches receives it, and the press goes to the nearest handler from that
// graphic up through its parents. A release over the same handler, with no drag in between, is a
// click. A press that moves past the drag threshold becomes a drag of the nearest drag handler
// (a scroll view), which cancels the click. Every finger is tracked on its own.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextInput.h"

namespace engine {

class UiSystem;
class Graphic;

class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(UiSystem& ui);

  // Movement in window pixels before a press turns into a drag.
  float dragThreshold = 10;

  // Whether the primary pointer (the mouse, or the first finger) is over a UI graphic that takes
  // touches. Touches that only reach the game (a fade group that does not block) do not count.
  bool IsPointerOverUI();
  // The same for the touch with that finger id; false when no such touch exists.
  bool IsPointerOverUI(int fingerId);

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // null clears the selection.
  void SetSelectedGameObject(GameObject* object);

  // ---- used by the UI system ----------------------------------------------------------------
  // Handles this frame's touches and typed text; true when any handler was reached.
  bool Process();

 private:
  struct Pointer {
    int fingerId = 0;
    bool down = false;
    PointerEventData data;
  };
  Pointer* Find(int fingerId);
  void Press(Pointer& p, Vec2 position);
  void Move(Pointer& p, Vec2 position);
  void Release(Pointer& p, Vec2 position, bool canceled);
  GameObject* RaycastObject(Vec2 position);
  void ProcessText();

  UiSystem& ui_;
  std::vector<Pointer> pointers_;
  Ref<GameObject> selected_;
  bool dispatched_ = false;
  uint64_t overFrame_ = UINT64_MAX;
  Vec2 overPosition_{0};
  bool overResult_ = false;
  std::vector<TextInput::Event> textEvents_;
};

}  // namespace engine
