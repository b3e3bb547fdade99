/*
 * Plays a scene object's sounds through one mixer channel, which is acquired at the first play,
 * kept through Stop() and OnDisable(), and given back in OnDestroy(). The public fields are plain
 * values: ChannelParams() turns them into channel settings, and Sync() compares these with the
 * copies last sent and passes on what differs. main_ names the clip's voice, while one-shots share
 * the channel without a handle here. streamer_ is set just for a streamed clip and has to be
 * released along with its voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipStreamer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSystem* AudioSource::system() const { return engine().GetSystem<AudioSystem>(); }

// Clamps on the way out, so the fields keep what was set: a pitch of 5 stays 5 in the field but
// reaches the mixer as 3.
MixerChannelParams AudioSource::ChannelParams() const {
  MixerChannelParams p;
  p.gain = std::clamp(volume, 0.0f, 1.0f);
  p.pitch = std::clamp(pitch, 0.0f, 3.0f);
  p.mute = mute;
  p.paused = paused_;
  return p;
}

// On failure channel_ stays negative, so the next play tries again. AddSource() is what makes the
// system call Sync() each frame from here on.
bool AudioSource::EnsureChannel() {
  if (channel_ >= 0) return true;
  AudioSystem* s = system();
  if (!s) return false;
  channel_ = s->mixer().AcquireChannel();
  if (channel_ < 0) return false;
  s->AddSource(this);
  // The first sound must already play at this source's settings, not the channel's defaults.
  sent_ = ChannelParams();
  s->mixer().SetChannel(channel_, sent_);
  // Starts from default filters, so the Sync() below sends filters if the object has an enabled
  // one.
  sentFilters_ = MixerFilterParams{};
  Sync(s->mixer());
  return true;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
  // The name is read before c is moved from on the next line.
  clip.path = c ? c->name() : "";
  clip.asset = std::move(c);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip || !EnsureChannel()) return;
  AudioSystem& s = *system();
  AudioMixer& m = s.mixer();
  // Stops the clip's own voice by handle; stopping the channel would cut the one-shots too.
  m.StopVoice(main_);
  ReleaseStreamer();
  // The pause is lifted and sent before the voice starts, which would otherwise begin on a held
  // channel until the next Sync().
  paused_ = false;
  sent_ = ChannelParams();
  m.SetChannel(channel_, sent_);
  main_ = s.StartClip(channel_, clip.asset, 1, 1, loop, &streamer_);
  sentLoop_ = loop;
}

void AudioSource::ReleaseStreamer() {
  if (!streamer_) return;
  if (AudioSystem* s = system()) s->ReleaseStreamer(streamer_);
  streamer_.reset();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c || !isActiveAndEnabled() || !EnsureChannel()) return;
  // A negative scale becomes silence; a scale above 1 passes through unclamped.
  const float g = std::max(0.0f, volumeScale);
  system()->StartClip(channel_, c, g, g, false);
}

void AudioSource::Stop() {
  paused_ = false;
  ReleaseStreamer();
  if (channel_ < 0) return;
  if (AudioSystem* s = system()) s->mixer().StopChannel(channel_);
  main_ = {};
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  // Sent at once instead of at the next frame. Without a channel the flag just waits, and
  // EnsureChannel() sends it with the first settings.
  if (AudioSystem* s = system(); s && channel_ >= 0) Sync(s->mixer());
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (AudioSystem* s = system(); s && channel_ >= 0) Sync(s->mixer());
}

bool AudioSource::isPlaying() const {
  if (channel_ < 0 || paused_) return false;
  AudioSystem* s = system();
  return s && s->mixer().ChannelVoiceCount(channel_) > 0;
}

double AudioSource::time() const {
  AudioSystem* s = system();
  if (!s) return 0.0;
  // A streamed clip 5 seconds long that has played for 12 reports 2.
  const double t = s->mixer().VoiceSeconds(main_);
  // A stream counts the seconds it has played; a looping clip's time runs within the clip.
  if (streamer_ && clip && clip->length() > 0) return std::fmod(t, clip->length());
  return t;
}

void AudioSource::Sync(AudioMixer& m) {
  if (channel_ < 0) return;
  const MixerChannelParams p = ChannelParams();
  if (!(p == sent_)) {
    m.SetChannel(channel_, p);
    sent_ = p;
  }
  // Built from defaults each time, so a filter component that was removed or disabled shows up as
  // a difference and gets switched off.
  MixerFilterParams f;
  if (auto* lp = GetComponent<AudioLowPassFilter>(); lp && lp->isActiveAndEnabled()) {
    f.lowPass = true;
    f.lowPassCutoff = lp->cutoffFrequency;
    f.lowPassQ = lp->lowpassResonanceQ;
  }
  if (auto* hp = GetComponent<AudioHighPassFilter>(); hp && hp->isActiveAndEnabled()) {
    f.highPass = true;
    f.highPassCutoff = hp->cutoffFrequency;
    f.highPassQ = hp->highpassResonanceQ;
  }
  if (!(f == sentFilters_)) {
    m.SetFilters(channel_, f);
    sentFilters_ = f;
  }
  if (loop != sentLoop_ && m.VoicePlaying(main_)) {
    // A streamed clip loops in its decoder, because the mixer sees just a ring of passing frames
    // with no start to return to.
    if (streamer_)
      streamer_->SetLoop(loop);
    else
      m.SetVoiceLoop(main_, loop);
    sentLoop_ = loop;
  }
}

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  ReleaseStreamer();
  if (channel_ < 0) return;
  if (AudioSystem* s = system()) {
    // The system holds a raw pointer to this source, which must be gone before the object is.
    s->RemoveSource(this);
    s->mixer().ReleaseChannel(channel_);
  }
  channel_ = -1;
  main_ = {};
}

}  // namespace engine
