#pragma once
// The input model. The window (or a script of timed events) feeds pointer events between frames;
// components read the state of the current frame. The mouse is finger 0; the primary pointer is
// the first finger that went down and is still down.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};       // pixels, origin bottom left
  Vec2 deltaPosition{0};  // pixels moved this frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---- feeding ------------------------------------------------------------------------------
  // At most this many touches are tracked in a frame, as on a real screen; a further finger that
  // goes down is ignored (its moves and lift then find nothing) until a frame ends with room.
  static constexpr size_t kMaxTouches = 20;
  void PointerDown(int fingerId, Vec2 position);
  void PointerMove(int fingerId, Vec2 position);
  void PointerUp(int fingerId, Vec2 position);
  void PointerCancel(int fingerId);
  void SetScreenSize(int width, int height);
  // Called by the engine when a frame ends: clears this frame's presses, releases and deltas.
  void EndFrame();

  // ---- reading ------------------------------------------------------------------------------
  // The primary pointer (button 0) went down, is held, went up during this frame.
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && pressedThisFrame_; }
  bool GetMouseButton(int button = 0) const {
    return button == 0 && (held_ || (pressedThisFrame_ && !releasedThisFrame_));
  }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && releasedThisFrame_; }
  Vec2 mousePosition() const { return pointerPosition_; }
  // "Mouse X" and "Mouse Y": the primary pointer's movement this frame in pixels times
  // axisSensitivity, as phone engines report them. Other names give 0.
  float GetAxis(std::string_view name) const;
  float axisSensitivity = 0.1f;

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* FindTouch(int fingerId) const;
  int primaryFingerId() const { return primaryFinger_; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

 private:
  Touch* Find(int fingerId);

  std::vector<Touch> touches_;
  int primaryFinger_ = -1;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool held_ = false;
  Vec2 pointerPosition_{0};
  Vec2 pointerDelta_{0};
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
};

}  // namespace engine
