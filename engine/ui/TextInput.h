#pragma once
// Typed text and editing keys for the focused input field. With a window, SDL's text input is
// switched on while a field has focus (showing the phone's keyboard) and its events are collected
// as they arrive; tests and scripts push text and keys directly.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class TextKey { Backspace, Delete, Left, Right, Home, End, Return };

class TextInput {
 public:
  struct Event {
    std::string text;  // UTF-8; empty for a key
    TextKey key = TextKey::Return;
  };

  TextInput();
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // While active, the window's keyboard (on phones, the on-screen one) types into the UI.
  void SetActive(bool active);
  bool active() const { return active_; }

  void PushText(std::string utf8);
  void PushKey(TextKey key);
  // What arrived since the last call, in order.
  void Drain(std::vector<Event>& out);

 private:
  static int Watch(void* self, void* event);
  std::mutex mutex_;  // SDL may deliver events from the thread that pumps them
  std::vector<Event> pending_;
  std::atomic<bool> active_ = false;
  bool watching_ = false;
};

}  // namespace engine
