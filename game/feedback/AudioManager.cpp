/*
 * Plays effect sounds through one source and fades two filters on the music source between a
 * normal and a radio setting. Awake claims the single instance, then prepares the filters, then
 * registers the state writer. The two public fades both go through StartFade, which replaces the
 * running routine, and TransitionFilters moves the cut-offs frame by frame. The filters belong to
 * the music object, so the code checks them again after each wait.
 */
#include "game/feedback/AudioManager.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"

namespace game {

using engine::AudioHighPassFilter;
using engine::AudioLowPassFilter;

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& t) {
  t.Field("bgmSource", &AudioManager::bgmSource)
      .Field("sfxSource", &AudioManager::sfxSource)
      .Field("standardClickSound", &AudioManager::standardClickSound)
      .Field("backButtonSound", &AudioManager::backButtonSound)
      .Field("buySuccessSound", &AudioManager::buySuccessSound)
      .Field("errorSound", &AudioManager::errorSound)
      .Field("equipSound", &AudioManager::equipSound)
      .Field("launchPrepSound", &AudioManager::launchPrepSound)
      .Field("equipmentTabSound", &AudioManager::equipmentTabSound)
      .Field("logisticsTabSound", &AudioManager::logisticsTabSound)
      .Field("challengeTabSound", &AudioManager::challengeTabSound)
      .Field("operationTabSound", &AudioManager::operationTabSound);
}

void AudioManager::Awake() {
  if (!ClaimInstance(/*keepAcrossScenes=*/true)) {
    // The copy goes at the end of the frame; switched off now so that its own music source never
    // starts a second copy of the music in the meantime.
    gameObject().SetActive(false);
    return;
  }
  SetupRadioFilters();
  engine().AddStateWriter("audio", [this](engine::JsonWriter& w) { WriteState(w); });
  // Set only on the copy that registered the writer, so that destroying a rejected copy doesn't
  // remove the writer of the one in service.
  stateWriterAdded_ = true;
}

void AudioManager::OnDestroy() {
  if (stateWriterAdded_) engine().RemoveStateWriter("audio");
}

void AudioManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  // A lost music source is reported as not playing, and a missing filter leaves its field out.
  w.Field("musicPlaying", bgmSource && bgmSource->isPlaying());
  if (highPassFilter) w.Field("highPassHz", highPassFilter->cutoffFrequency);
  if (lowPassFilter) w.Field("lowPassHz", lowPassFilter->cutoffFrequency);
  w.Field("radioFading", radioTransitionRoutine.IsRunning());
  w.EndObject();
}

void AudioManager::SetupRadioFilters() {
  // Without a music source both filters stay null and a later fade ends at once, while effect
  // sounds still work.
  if (!bgmSource) return;
  engine::GameObject& music = bgmSource->gameObject();
  // A filter already placed on the music object in the scene is taken over rather than doubled.
  AudioHighPassFilter* high = music.GetComponent<AudioHighPassFilter>();
  if (!high) high = music.AddComponent<AudioHighPassFilter>();
  AudioLowPassFilter* low = music.GetComponent<AudioLowPassFilter>();
  if (!low) low = music.AddComponent<AudioLowPassFilter>();
  highPassFilter = high;
  lowPassFilter = low;
  // Also resets a filter taken over from the scene, so the first fade starts from known cut-offs.
  if (high) high->cutoffFrequency = NORMAL_HIGH_PASS_HZ;
  if (low) low->cutoffFrequency = NORMAL_LOW_PASS_HZ;
}

void AudioManager::PlaySound(const engine::AssetRef<engine::AudioClip>& clip) { PlaySound(clip.asset); }

void AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!sfxSource || !clip) return;
  sfxSource->PlayOneShot(clip);
}

void AudioManager::FadeToRadioEffect() { StartFade(RADIO_HIGH_PASS_HZ, RADIO_LOW_PASS_HZ); }

void AudioManager::FadeToNormalMusic() { StartFade(NORMAL_HIGH_PASS_HZ, NORMAL_LOW_PASS_HZ); }

void AudioManager::StartFade(float targetHigh, float targetLow) {
  // The old fade must end first, or two routines would write the same cut-offs in each frame.
  StopRoutine(radioTransitionRoutine);
  radioTransitionRoutine = StartRoutine(TransitionFilters(targetHigh, targetLow, RADIO_FADE_SECONDS));
}

engine::Routine AudioManager::TransitionFilters(float targetHigh, float targetLow, float duration) {
  if (!highPassFilter || !lowPassFilter) co_return;
  // Starting from the present cut-offs, not from a preset, avoids a jump in the sound when a fade
  // is turned back halfway.
  const float startHigh = highPassFilter->cutoffFrequency;
  const float startLow = lowPassFilter->cutoffFrequency;
  // Real time, so that the fade also finishes while the game is paused or in slow motion.
  float t = 0;
  while (t < duration) {
    t += time().unscaledDeltaTime;
    // The clamp keeps a long last frame from overshooting. Halfway to the radio sound k is 0.5, so
    // the high-pass stands at 405 Hz and the low-pass at 14000 Hz.
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    // The music object may go away with its scene mid-fade.
    if (!highPassFilter || !lowPassFilter) co_return;
    highPassFilter->cutoffFrequency = startHigh + k * (targetHigh - startHigh);
    lowPassFilter->cutoffFrequency = startLow + k * (targetLow - startLow);
    co_await engine::NextFrame();
  }
  // Checked once more because the filters may have gone during the last wait, after which the loop
  // ends without its own check.
  if (!highPassFilter || !lowPassFilter) co_return;
  highPassFilter->cutoffFrequency = targetHigh;
  lowPassFilter->cutoffFrequency = targetLow;
}

}  // namespace game
