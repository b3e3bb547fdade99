/*
 * Translates SDL events into calls on the engine's Input and pause state. Pump drains the queue
 * into Handle, which reads the current screen size first, because both the mouse and touch
 * conversions flip y against that height. Mouse presses use pointer 0 and mouseDown_, while
 * touches go through the fingers_ table, which holds an entry from finger down until finger up or
 * a cancel. Releases and finger moves without a matching press are dropped, so events that arrive
 * after CancelAll do no harm to the input state.
 */
#include "engine/render/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"

namespace engine {

void SdlEventPump::ScreenSize(int& w, int& h) const {
  if (window_) {
    window_->DrawableSize(w, h);
  } else {
    w = engine_.input().screenWidth();
    h = engine_.input().screenHeight();
  }
}

// The ratio of widths serves both axes: a window 800 points wide with a 1600 pixel drawable gives
// 2. A width of 0 falls back to 1 rather than dividing by zero.
float SdlEventPump::PixelScale() const {
  // Mouse coordinates are window points; the drawable may have more pixels (high-DPI screens).
  if (!window_ || window_->hidden()) return 1;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_->sdl(), &ww, &wh);
  window_->DrawableSize(dw, dh);
  return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

// Returns the id of a known finger; an unknown one gets -1, or with create the lowest free id from
// 1. With ids 1 and 3 held, the next finger gets 2.
int SdlEventPump::FingerId(int64_t sdlFinger, bool create) {
  for (auto& [f, id] : fingers_)
    if (f == sdlFinger) return id;
  if (!create) return -1;
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& p) { return p.second == id; })) ++id;
  fingers_.emplace_back(sdlFinger, id);
  return id;
}

void SdlEventPump::CancelAll() {
  Input& in = engine_.input();
  // Forgetting the press here also makes a later button release a no-op, so the pointer is not
  // ended twice.
  if (mouseDown_) in.PointerCancel(0);
  mouseDown_ = false;
  for (auto& [f, id] : fingers_) in.PointerCancel(id);
  fingers_.clear();
}

bool SdlEventPump::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  return !quit_;
}

void SdlEventPump::Handle(const SDL_Event& e) {
  Input& in = engine_.input();
  int w = 0, h = 0;
  ScreenSize(w, h);
  // SDL counts y downwards from the top. With a drawable 1200 high and a scale of 2, a mouse y of
  // 100 becomes 1200 - 200 = 1000.
  auto mouse = [&](int x, int y) {
    float s = PixelScale();
    return Vec2(static_cast<float>(x) * s, static_cast<float>(h) - static_cast<float>(y) * s);
  };
  // SDL reports finger positions as fractions of the window, so they scale straight to pixels
  // without PixelScale.
  auto touch = [&](float nx, float ny) {
    return Vec2(nx * static_cast<float>(w), (1.0f - ny) * static_cast<float>(h));
  };
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      // Checking paused_ keeps a repeated focus event from pausing or resuming twice. Pointers are
      // cancelled before the engine is told of the pause.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
        CancelAll();
        paused_ = true;
        engine_.SetApplicationPaused(true);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_) {
        paused_ = false;
        engine_.SetApplicationPaused(false);
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_RESIZED) {
        in.SetScreenSize(w, h);
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && window_) window_->ToggleFullscreen();
      if (onKeyDown) onKeyDown(e.key.keysym.sym);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event; taking both would make one finger act as
      // pointer 0 and as its own id.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      in.PointerDown(0, mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.PointerMove(0, mouse(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      in.PointerUp(0, mouse(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
      in.PointerDown(FingerId(e.tfinger.fingerId, true), touch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id > 0) in.PointerMove(id, touch(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id <= 0) break;
      in.PointerUp(id, touch(e.tfinger.x, e.tfinger.y));
      // The id is freed after PointerUp, and the next finger down may then reuse it.
      std::erase_if(fingers_, [&](auto& p) { return p.second == id; });
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
