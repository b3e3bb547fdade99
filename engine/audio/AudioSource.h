#pragma once
// A sound player on a scene object: one clip that plays (once or looping) and any number of
// overlapping one-shots, all sharing the source's volume, pitch, mute, pause and the filters on
// its object. Pitch resamples, so pitch 2 plays twice as fast and an octave higher (a streamed
// clip, see AudioClip, plays at pitch 1).
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;
class ClipStreamer;

class AudioSource : public Component {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;  // 0 .. 1
  float pitch = 1;   // 0 .. 3
  bool loop = false;
  bool mute = false;  // silent, but time runs on
  bool playOnAwake = true;

  static void Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
  }

  // Sets the clip that Play() plays (does not start it).
  void SetClip(std::shared_ptr<AudioClip> c);

  // Plays clip from its start (stopping the previous play of it, not the one-shots) and lifts a
  // pause.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds everything where it is; isPlaying() is false until UnPause().
  void Pause();
  void UnPause();
  // The clip or a one-shot is sounding (muted counts; paused does not).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Plays c once on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  void PlayOneShot(const AssetRef<AudioClip>& c, float volumeScale = 1) { PlayOneShot(c.asset, volumeScale); }
  // Seconds into the clip started by Play().
  double time() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Once per frame, from the audio system: sends what changed to the mixer.
  void Sync(AudioMixer& mixer);

 private:
  AudioSystem* system() const;
  bool EnsureChannel();
  MixerChannelParams ChannelParams() const;

  void ReleaseStreamer();

  int channel_ = -1;
  VoiceId main_;
  std::shared_ptr<ClipStreamer> streamer_;  // feeds main_ when the clip is streamed
  bool paused_ = false;
  bool sentLoop_ = false;
  MixerChannelParams sent_;
  MixerFilterParams sentFilters_;
};

}  // namespace engine
