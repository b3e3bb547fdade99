/*
 * Registers the listener with the engine's AudioSystem while it is enabled; without such a system
 * both calls do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() {
  if (auto* s = engine().GetSystem<AudioSystem>()) s->AddListener(this);
}

void AudioListener::OnDisable() {
  if (auto* s = engine().GetSystem<AudioSystem>()) s->RemoveListener(this);
}

}  // namespace engine
