/*
 * Folds pointer events into per-frame state: a list of touches and one primary pointer that serves
 * as the mouse. Events add up until EndFrame, which drops finished touches and clears the frame's
 * presses, releases and deltas. A finger that goes down while none is primary takes that role and
 * keeps it until it lifts or is cancelled.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Touch* Input::Find(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

// Unlike Find, this also matches finished touches: after a lift and a new press within one frame
// it returns the older, ended entry.
const Touch* Input::FindTouch(int fingerId) const {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::PointerDown(int fingerId, Vec2 position) {
  if (Find(fingerId)) PointerUp(fingerId, position);  // a lost up event: end the old touch first
  // Touches that ended this frame still count: they are reported until the frame ends.
  if (touches_.size() >= kMaxTouches) {
    Log::WarnOnce("input:touches", "more than ", kMaxTouches, " fingers down at once; finger ", fingerId,
                  " and later extra fingers are ignored");
    return;
  }
  touches_.push_back({fingerId, position, Vec2(0), TouchPhase::Began});
  if (primaryFinger_ < 0) {
    primaryFinger_ = fingerId;
    pressedThisFrame_ = true;
    held_ = true;
    // Set without touching pointerDelta_, so the jump to a new press does not count as movement.
    pointerPosition_ = position;
  }
}

void Input::PointerMove(int fingerId, Vec2 position) {
  if (Touch* t = Find(fingerId)) {
    // Adds up over the frame: moves from x = 10 to 15 and then 12 leave a delta of 2.
    t->deltaPosition += position - t->position;
    t->position = position;
    // Began must survive a move in the same frame, or readers would miss the start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  }
  if (fingerId == primaryFinger_ || primaryFinger_ < 0) {
    // The mouse moves without a press too (hover).
    if (fingerId == primaryFinger_) pointerDelta_ += position - pointerPosition_;
    pointerPosition_ = position;
  }
}

void Input::PointerUp(int fingerId, Vec2 position) {
  if (Touch* t = Find(fingerId)) {
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
  }
  if (fingerId == primaryFinger_) {
    pointerDelta_ += position - pointerPosition_;
    pointerPosition_ = position;
    releasedThisFrame_ = true;
    held_ = false;
    // Other fingers still down are not promoted; the next PointerDown takes the role.
    primaryFinger_ = -1;
  }
}

void Input::PointerCancel(int fingerId) {
  if (Touch* t = Find(fingerId)) t->phase = TouchPhase::Canceled;
  if (fingerId == primaryFinger_) {
    releasedThisFrame_ = true;
    held_ = false;
    primaryFinger_ = -1;
  }
}

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void Input::EndFrame() {
  // Must run before the loop below, which would turn finished touches into stationary ones.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  pressedThisFrame_ = false;
  releasedThisFrame_ = false;
  pointerDelta_ = Vec2(0);
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return pointerDelta_.x * axisSensitivity;
  if (name == "Mouse Y") return pointerDelta_.y * axisSensitivity;
  return 0.0f;
}

}  // namespace engine
