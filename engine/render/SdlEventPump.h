#pragma once
// Turns SDL's window events into the runtime's input model and app events: the left mouse button
// is finger 0 (the mouse also moves the pointer without a press), touch fingers get ids from 1 in
// the order they go down, positions are drawable pixels with the origin at the bottom left.
// Losing focus cancels every held pointer (the finger is gone as far as the game can tell).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

union SDL_Event;

namespace engine {

class Engine;
class Window;

class SdlEventPump {
 public:
  SdlEventPump(Engine& engine, Window* window) : engine_(engine), window_(window) {}

  // Handles every pending event. Returns false once the app was asked to quit (window closed).
  bool Pump();
  // One event (tests push events through here).
  void Handle(const SDL_Event& e);
  bool quit() const { return quit_; }
  // Keys the app binds itself (debug views); called with the SDL key code on key down.
  std::function<void(int32_t key)> onKeyDown;
  bool paused() const { return paused_; }

 private:
  void ScreenSize(int& w, int& h) const;
  float PixelScale() const;
  int FingerId(int64_t sdlFinger, bool create);
  void CancelAll();

  Engine& engine_;
  Window* window_;
  bool quit_ = false;
  bool paused_ = false;
  bool mouseDown_ = false;
  std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger -> our id
};

}  // namespace engine
