#pragma once
// The one audio service of the run: effect sounds from a fixed set of clip slots, played as
// overlapping one-shots, and the "radio" sound of the music while a launch is being prepared (a
// high-pass and a low-pass filter on the music source, faded in real time).
//
// Created with the first scene that holds it and kept across scene loads; a copy in a later scene
// removes itself. Callers reach it through Instance() and skip their call when it is null.
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class JsonWriter;
class AudioClip;
class AudioSource;
class AudioHighPassFilter;
class AudioLowPassFilter;
}  // namespace engine

namespace game {

class AudioManager : public engine::Component, public engine::SingleInstance<AudioManager> {
 public:
  // Cut-offs in Hz: the normal music passes everything, the radio keeps a telephone-like band.
  static constexpr float NORMAL_HIGH_PASS_HZ = 10;
  static constexpr float NORMAL_LOW_PASS_HZ = 22000;
  static constexpr float RADIO_HIGH_PASS_HZ = 800;
  static constexpr float RADIO_LOW_PASS_HZ = 6000;
  static constexpr float RADIO_FADE_SECONDS = 1.5f;

  engine::Ref<engine::AudioSource> bgmSource;  // the music; the radio filters go on its object
  engine::Ref<engine::AudioSource> sfxSource;  // every effect plays here as a one-shot

  engine::AssetRef<engine::AudioClip> standardClickSound;
  engine::AssetRef<engine::AudioClip> backButtonSound;
  engine::AssetRef<engine::AudioClip> buySuccessSound;
  engine::AssetRef<engine::AudioClip> errorSound;
  engine::AssetRef<engine::AudioClip> equipSound;
  engine::AssetRef<engine::AudioClip> launchPrepSound;
  engine::AssetRef<engine::AudioClip> equipmentTabSound;
  engine::AssetRef<engine::AudioClip> logisticsTabSound;
  engine::AssetRef<engine::AudioClip> challengeTabSound;
  engine::AssetRef<engine::AudioClip> operationTabSound;

  // Made at creation on the music source's object; not scene data.
  engine::Ref<engine::AudioHighPassFilter> highPassFilter;
  engine::Ref<engine::AudioLowPassFilter> lowPassFilter;
  // The filter fade in progress, if any: at most one runs at a time.
  engine::RoutineHandle radioTransitionRoutine;

  static void Reflect(engine::TypeBuilder<AudioManager>& t);

  void Awake() override;
  void OnDestroy() override;

  // Plays clip once on sfxSource over whatever already plays; nothing without either.
  void PlaySound(const engine::AssetRef<engine::AudioClip>& clip);
  void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);

  // Fades the music to the radio band, or back to full range, over 1.5 s of real time, starting
  // from wherever the filters stand (so one fade may interrupt another smoothly).
  void FadeToRadioEffect();
  void FadeToNormalMusic();

  // The fade itself: cut-offs in Hz, duration in real seconds. Started only by the two above.
  engine::Routine TransitionFilters(float targetHigh, float targetLow, float duration);

  // Puts both filters on the music source's object, transparent. Runs once, at creation.
  void SetupRadioFilters();

 private:
  void StartFade(float targetHigh, float targetLow);
  // The music's state for --dump-state: whether it plays and where the radio filters stand.
  void WriteState(engine::JsonWriter& w) const;
  bool stateWriterAdded_ = false;
};

}  // namespace game
