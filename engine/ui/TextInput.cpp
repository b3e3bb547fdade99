/*
 * Queues typed text and editing keys, from SDL's event watch or from direct pushes, until Drain
 * hands them over in order. The mutex guards the queue, and the atomic active_ flag decides
 * whether watched events are taken. Direct pushes are queued whether or not it is set.
 */
#include "engine/ui/TextInput.h"

#include <SDL.h>

namespace engine {

TextInput::TextInput() {
  // Only a run with a window has SDL video; headless runs are fed by PushText and PushKey.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    SDL_AddEventWatch(reinterpret_cast<SDL_EventFilter>(&TextInput::Watch), this);
    watching_ = true;
    // SDL can have text input on from the start; this brings it in line with active_, which begins
    // false.
    SDL_StopTextInput();
  }
}

TextInput::~TextInput() {
  if (watching_) {
    // SDL holds this object's address, so the watch must go before the object does.
    SDL_DelEventWatch(reinterpret_cast<SDL_EventFilter>(&TextInput::Watch), this);
    if (active_) SDL_StopTextInput();
  }
}

int TextInput::Watch(void* userdata, void* e) {
  auto* self = static_cast<TextInput*>(userdata);
  const SDL_Event& event = *static_cast<SDL_Event*>(e);
  if (!self->active_) return 1;
  if (event.type == SDL_TEXTINPUT) {
    self->PushText(event.text.text);
  } else if (event.type == SDL_KEYDOWN) {
    switch (event.key.keysym.sym) {
      case SDLK_BACKSPACE:
        self->PushKey(TextKey::Backspace);
        break;
      case SDLK_DELETE:
        self->PushKey(TextKey::Delete);
        break;
      case SDLK_LEFT:
        self->PushKey(TextKey::Left);
        break;
      case SDLK_RIGHT:
        self->PushKey(TextKey::Right);
        break;
      case SDLK_HOME:
        self->PushKey(TextKey::Home);
        break;
      case SDLK_END:
        self->PushKey(TextKey::End);
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        self->PushKey(TextKey::Return);
        break;
      default:
        break;
    }
  }
  // SDL ignores the result of an event watch, so the events still reach the normal queue.
  return 1;
}

void TextInput::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (watching_) {
    if (active)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

void TextInput::PushText(std::string utf8) {
  std::lock_guard lock(mutex_);
  // The key is only a filler here: readers tell text from keys by whether text is empty.
  pending_.push_back({std::move(utf8), TextKey::Return});
}

void TextInput::PushKey(TextKey key) {
  std::lock_guard lock(mutex_);
  pending_.push_back({std::string(), key});
}

void TextInput::Drain(std::vector<Event>& out) {
  // Cleared before the swap so pending_ gets back an empty vector, whose storage is then reused.
  out.clear();
  std::lock_guard lock(mutex_);
  out.swap(pending_);
}

}  // namespace engine
