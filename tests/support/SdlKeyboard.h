#pragma once
// What a window's keyboard sends, pushed into SDL's event queue as its video driver would: typed
// text (UTF-8, one event may carry several letters) and key presses.
#include <SDL.h>

#include <cstring>

namespace test {

inline void PushSdlText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  SDL_PushEvent(&e);
}

inline void PushSdlKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

}  // namespace test
