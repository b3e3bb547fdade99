#pragma once
// Small steps the garage's panels share: showing an object, a button's click action, a sound of
// the audio manager.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/feedback/AudioManager.h"

namespace game::garage_ui {

inline void Show(engine::GameObject* obj, bool shown) {
  if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

// Adds the action to the button on obj (nothing without one).
inline void Bind(engine::GameObject* obj, std::function<void()> action) {
  if (!obj) return;
  if (auto* button = obj->GetComponent<engine::Button>()) button->onClick.AddListener(std::move(action));
}

inline void Play(engine::AssetRef<engine::AudioClip> AudioManager::*clip) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->*clip);
}

}  // namespace game::garage_ui
