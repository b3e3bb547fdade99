/*
 * Mixes voices into stereo blocks from two separate sets of state: slots that the main thread
 * reads and writes, and voices and channels that the audio thread owns. A main-thread call updates
 * its slots and queues a Command; Mix drains that queue through Apply, then renders block by
 * block. When a voice ends, EndVoice queues an Event, and its slot can be claimed again only after
 * CollectEvents has taken that event, so CollectEvents has to be called regularly. The only state
 * both sides touch directly is positions_, which is atomic.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"

namespace engine {

// Both buffers are sized for the largest block here, so mixing can use them without allocating.
AudioMixer::AudioMixer()
    : channels_(kMaxChannels),
      scratch_(audio::kMaxBlockFrames * audio::kChannels),
      streamBuffer_(audio::kMaxBlockFrames * audio::kChannels) {
  for (auto& p : positions_) p.store(0, std::memory_order_relaxed);
}

AudioMixer::~AudioMixer() = default;

// ---- main thread ------------------------------------------------------------------------------

bool AudioMixer::Send(const Command& c) {
  if (commands_.Push(c)) return true;
  Log::WarnOnce("audio:queue", "audio: the mixer's command queue is full; a sound change was dropped");
  return false;
}

// The slot is marked only after the command is queued, so a full queue leaves it free for a later
// try.
int AudioMixer::AcquireChannel() {
  for (int i = 0; i < kMaxChannels; ++i) {
    ChannelSlot& s = channelSlots_[i];
    if (s.inUse) continue;
    Command c;
    c.kind = Command::Kind::AcquireChannel;
    c.channel = static_cast<int16_t>(i);
    if (!Send(c)) return -1;
    s = ChannelSlot{};
    s.inUse = true;
    return i;
  }
  Log::WarnOnce("audio:channels", "audio: more than ", kMaxChannels,
                " audio sources; the newest stays silent");
  return -1;
}

void AudioMixer::ReleaseChannel(int channel) {
  // Also turns away a second release of the same channel while the first is still waiting for its
  // confirmation.
  if (!ChannelOpen(channel)) return;
  for (int i = 0; i < kMaxVoices; ++i)
    if (voiceSlots_[i].playing && voiceSlots_[i].channel == channel) MarkStopped(i);
  Command c;
  c.kind = Command::Kind::ReleaseChannel;
  c.channel = static_cast<int16_t>(channel);
  // If even this cannot be queued the slot stays taken: a leaked channel beats a shared one.
  if (Send(c)) channelSlots_[channel].released = true;
}

void AudioMixer::SetChannel(int channel, const MixerChannelParams& p) {
  if (channel < 0 || channel >= kMaxChannels) return;
  Command c;
  c.kind = Command::Kind::Channel;
  c.channel = static_cast<int16_t>(channel);
  c.f[0] = p.gain;
  c.f[1] = p.pitch;
  c.b[0] = p.mute;
  c.b[1] = p.paused;
  Send(c);
}

void AudioMixer::SetFilters(int channel, const MixerFilterParams& p) {
  if (channel < 0 || channel >= kMaxChannels) return;
  Command c;
  c.kind = Command::Kind::Filters;
  c.channel = static_cast<int16_t>(channel);
  c.b[0] = p.lowPass;
  c.f[0] = p.lowPassCutoff;
  c.f[1] = p.lowPassQ;
  c.b[1] = p.highPass;
  c.f[2] = p.highPassCutoff;
  c.f[3] = p.highPassQ;
  Send(c);
}

// The voices count as stopped at once for the main thread, but their slots stay in use until the
// audio thread reports each end.
void AudioMixer::StopChannel(int channel) {
  if (channel < 0 || channel >= kMaxChannels) return;
  for (int i = 0; i < kMaxVoices; ++i)
    if (voiceSlots_[i].playing && voiceSlots_[i].channel == channel) MarkStopped(i);
  Command c;
  c.kind = Command::Kind::StopChannel;
  c.channel = static_cast<int16_t>(channel);
  Send(c);
}

// Repeating this for one voice is harmless: the playing flag guards both counters, so a voice
// stopped by the main thread and later reported as ended is subtracted once.
void AudioMixer::MarkStopped(int voice) {
  VoiceSlot& s = voiceSlots_[voice];
  if (!s.playing) return;
  s.playing = false;
  --playingVoices_;
  if (s.channel >= 0) --channelSlots_[s.channel].playing;
}

bool AudioMixer::ChannelOpen(int channel) const {
  return channel >= 0 && channel < kMaxChannels && channelSlots_[channel].inUse &&
         !channelSlots_[channel].released;
}

// Order matters here. The command carries a raw pointer, and the clip and stream parameters keep
// the object alive until the slot takes ownership. If sending fails, the slot has not been touched
// and an invalid id goes back to the caller.
VoiceId AudioMixer::ClaimVoice(int channel, Command c, std::shared_ptr<const AudioClip> clip,
                               std::shared_ptr<AudioStream> stream) {
  for (int i = 0; i < kMaxVoices; ++i) {
    VoiceSlot& s = voiceSlots_[i];
    // Tests inUse rather than playing: a stopped voice may still be read by the audio thread until
    // its end is reported.
    if (s.inUse) continue;
    c.channel = static_cast<int16_t>(channel);
    c.voice = static_cast<int16_t>(i);
    if (!Send(c)) return {};
    s.clip = std::move(clip);
    s.stream = std::move(stream);
    s.channel = channel;
    s.inUse = s.playing = true;
    // Makes ids from the slot's earlier voices stale. If slot 3 was last handed out as generation
    // 7, the new id is {3, 8} and {3, 7} no longer matches.
    ++s.generation;
    ++playingVoices_;
    ++channelSlots_[channel].playing;
    return {i, s.generation};
  }
  Log::WarnOnce("audio:voices", "audio: more than ", kMaxVoices, " sounds at once; new ones are dropped");
  return {};
}

VoiceId AudioMixer::StartVoice(int channel, const std::shared_ptr<const AudioClip>& clip, float gainLeft,
                               float gainRight, bool loop) {
  if (!clip || !ChannelOpen(channel)) return {};
  // A streamed clip has no samples for the audio thread to read, so it has to come in as an
  // AudioStream through StartStream.
  if (clip->streamed()) {
    Log::WarnOnce("audio:streamed:" + clip->name(), "audio clip '", clip->name(),
                  "' is streamed: it plays through AudioSystem::StartClip");
    return {};
  }
  Command c;
  c.kind = Command::Kind::StartVoice;
  c.clip = clip.get();
  c.f[0] = gainLeft;
  c.f[1] = gainRight;
  c.flag = loop;
  return ClaimVoice(channel, c, clip, nullptr);
}

VoiceId AudioMixer::StartStream(int channel, const std::shared_ptr<AudioStream>& stream, float gain) {
  if (!stream || !ChannelOpen(channel)) return {};
  Command c;
  c.kind = Command::Kind::StartStream;
  c.stream = stream.get();
  c.f[0] = c.f[1] = gain;
  return ClaimVoice(channel, c, nullptr, stream);
}

void AudioMixer::StopVoice(VoiceId v) {
  if (!VoicePlaying(v)) return;
  MarkStopped(v.index);
  Command c;
  c.kind = Command::Kind::StopVoice;
  c.voice = static_cast<int16_t>(v.index);
  Send(c);
}

void AudioMixer::SetVoiceGain(VoiceId v, float gainLeft, float gainRight) {
  if (!VoicePlaying(v)) return;
  Command c;
  c.kind = Command::Kind::VoiceGain;
  c.voice = static_cast<int16_t>(v.index);
  c.f[0] = gainLeft;
  c.f[1] = gainRight;
  Send(c);
}

void AudioMixer::SetVoiceLoop(VoiceId v, bool loop) {
  if (!VoicePlaying(v)) return;
  Command c;
  c.kind = Command::Kind::VoiceLoop;
  c.voice = static_cast<int16_t>(v.index);
  c.flag = loop;
  Send(c);
}

void AudioMixer::SetPaused(bool paused) {
  if (paused == paused_) return;
  Command c;
  c.kind = Command::Kind::Pause;
  c.flag = paused;
  // The flag follows only a queued command; after a full queue the same call can be made again
  // instead of being taken for no change.
  if (Send(c)) paused_ = paused;
}

// Taking a VoiceEnded event is what drops the slot's reference to its clip or stream. By then
// EndVoice has cleared the audio thread's raw pointers, so the object may be destroyed here, on
// the main thread.
void AudioMixer::CollectEvents() {
  Event e;
  while (events_.Pop(e)) {
    if (e.kind == Event::Kind::VoiceEnded) {
      // Does nothing if the main thread stopped the voice itself; otherwise the voice ran out and
      // the counters are lowered now. It needs s.channel, so it runs before that is reset.
      MarkStopped(e.index);
      VoiceSlot& s = voiceSlots_[e.index];
      s.inUse = false;
      s.clip.reset();
      s.stream.reset();
      s.channel = -1;
    } else {
      channelSlots_[e.index] = ChannelSlot{};
    }
  }
}

bool AudioMixer::VoicePlaying(VoiceId v) const {
  if (v.index < 0 || v.index >= kMaxVoices) return false;
  const VoiceSlot& s = voiceSlots_[v.index];
  return s.generation == v.generation && s.playing;
}

double AudioMixer::VoiceSeconds(VoiceId v) const {
  // Checks the generation but not playing, so a stopped voice's last position stays readable until
  // its slot is claimed again.
  if (v.index < 0 || v.index >= kMaxVoices || voiceSlots_[v.index].generation != v.generation) return 0;
  return positions_[v.index].load(std::memory_order_relaxed);
}

int AudioMixer::ChannelVoiceCount(int channel) const {
  if (channel < 0 || channel >= kMaxChannels) return 0;
  return channelSlots_[channel].playing;
}

// ---- audio thread -----------------------------------------------------------------------------

void AudioMixer::Unlink(int index) {
  Voice& v = voices_[index];
  if (v.channel < 0) return;
  Channel& ch = channels_[v.channel];
  if (ch.firstVoice == index) {
    ch.firstVoice = v.next;
  } else {
    for (int i = ch.firstVoice; i >= 0; i = voices_[i].next)
      if (voices_[i].next == index) {
        voices_[i].next = v.next;
        break;
      }
  }
  v.next = -1;
  v.channel = -1;
}

void AudioMixer::EndVoice(int index) {
  Voice& v = voices_[index];
  // A stop can arrive after the voice ran out by itself; returning here keeps it from being
  // reported twice.
  if (!v.active) return;
  Unlink(index);
  v.active = false;
  v.data = nullptr;
  v.stream = nullptr;
  Event e;
  e.kind = Event::Kind::VoiceEnded;
  e.index = static_cast<int16_t>(index);
  // Cannot fail: each slot has at most one report outstanding and the queue holds them all.
  events_.Push(e);
}

void AudioMixer::Apply(const Command& c) {
  switch (c.kind) {
    case Command::Kind::AcquireChannel: {
      Channel& ch = channels_[c.channel];
      ch.active = true;
      ch.params = MixerChannelParams{};
      ch.gain = 1;
      ch.filters = MixerFilterParams{};
      ch.lowPass.Reset();
      ch.highPass.Reset();
      ch.firstVoice = -1;
      break;
    }
    // Ending the voices first puts their events ahead of ChannelReleased, so the main thread has
    // cleared them before it frees the channel slot. The loop finishes because EndVoice unlinks
    // the head each time.
    case Command::Kind::ReleaseChannel: {
      Channel& ch = channels_[c.channel];
      while (ch.firstVoice >= 0) EndVoice(ch.firstVoice);
      ch.active = false;
      Event e;
      e.kind = Event::Kind::ChannelReleased;
      e.index = c.channel;
      events_.Push(e);
      break;
    }
    case Command::Kind::StopChannel: {
      Channel& ch = channels_[c.channel];
      while (ch.firstVoice >= 0) EndVoice(ch.firstVoice);
      break;
    }
    case Command::Kind::Channel: {
      Channel& ch = channels_[c.channel];
      ch.params.gain = c.f[0];
      ch.params.pitch = c.f[1];
      ch.params.mute = c.b[0];
      ch.params.paused = c.b[1];
      // With no voice playing there is nothing to ramp from, so the new gain applies at once.
      if (ch.firstVoice < 0) ch.gain = ch.params.mute ? 0.0f : std::max(0.0f, ch.params.gain);
      break;
    }
    case Command::Kind::Filters: {
      Channel& ch = channels_[c.channel];
      // A filter switched on starts at its cut-off instead of gliding in from an old one.
      if (c.b[0] && !ch.filters.lowPass) ch.lowPass.Reset();
      if (c.b[1] && !ch.filters.highPass) ch.highPass.Reset();
      ch.filters.lowPass = c.b[0];
      ch.filters.lowPassCutoff = c.f[0];
      ch.filters.lowPassQ = c.f[1];
      ch.filters.highPass = c.b[1];
      ch.filters.highPassCutoff = c.f[2];
      ch.filters.highPassQ = c.f[3];
      if (ch.filters.lowPass) ch.lowPass.SetTarget(c.f[0], c.f[1], audio::kSampleRate);
      if (ch.filters.highPass) ch.highPass.SetTarget(c.f[2], c.f[3], audio::kSampleRate);
      break;
    }
    case Command::Kind::StartVoice:
    case Command::Kind::StartStream: {
      Voice& v = voices_[c.voice];
      if (v.active) EndVoice(c.voice);  // cannot happen: the main thread reuses only reported slots
      // Clears everything left by the slot's previous voice, including gain or loop changes that
      // arrived after it had ended.
      v = Voice{};
      v.active = true;
      v.loop = c.flag;
      // Current and target gain start equal, so the first block plays at the requested level
      // without a fade-in.
      v.gainL = v.targetL = c.f[0];
      v.gainR = v.targetR = c.f[1];
      if (c.clip) {
        v.data = c.clip->samples();
        v.frames = c.clip->frames();
        v.channels = c.clip->channels();
        // Clip frames per output frame at pitch 1: a 44100 Hz clip gives 44100 / 48000 = 0.91875.
        v.rateRatio = static_cast<double>(c.clip->sampleRate()) / audio::kSampleRate;
      } else {
        v.stream = c.stream;
      }
      positions_[c.voice].store(0, std::memory_order_relaxed);
      v.channel = c.channel;
      // A channel that was silent starts at its gain instead of ramping from an old one.
      if (channels_[c.channel].firstVoice < 0) {
        Channel& ch = channels_[c.channel];
        ch.gain = ch.params.mute ? 0.0f : std::max(0.0f, ch.params.gain);
      }
      // New voices go in at the head of the list; the order does not matter because voices are
      // summed.
      v.next = channels_[c.channel].firstVoice;
      channels_[c.channel].firstVoice = c.voice;
      break;
    }
    case Command::Kind::StopVoice:
      EndVoice(c.voice);
      break;
    case Command::Kind::VoiceGain:
      voices_[c.voice].targetL = c.f[0];
      voices_[c.voice].targetR = c.f[1];
      break;
    case Command::Kind::VoiceLoop:
      voices_[c.voice].loop = c.flag;
      break;
    case Command::Kind::Pause:
      mixPaused_ = c.flag;
      break;
  }
}

// Commands are applied once, before the first block, so all blocks of one call see the same
// settings. A request for 2500 frames is rendered as 1024, 1024 and 452.
void AudioMixer::Mix(float* out, int frames) {
  Command c;
  while (commands_.Pop(c)) Apply(c);
  while (frames > 0) {
    const int n = std::min(frames, audio::kMaxBlockFrames);
    MixBlock(out, n);
    out += n * audio::kChannels;
    frames -= n;
  }
}

bool AudioMixer::MixVoice(Voice& v, float* dest, int frames, float pitch) {
  // Gains move linearly from current to target over the block. Each step is added before the
  // sample is scaled, so the last frame lands on the target. Mix passes only positive frame
  // counts, which keeps this division valid.
  const float inv = 1.0f / static_cast<float>(frames);
  const float dL = (v.targetL - v.gainL) * inv, dR = (v.targetR - v.gainR) * inv;
  float gL = v.gainL, gR = v.gainR;

  if (v.stream) {
    // Streams are mixed frame for frame at the output rate; pitch is not applied to them.
    const size_t got = v.stream->Read(streamBuffer_.data(), static_cast<size_t>(frames));
    const float* s = streamBuffer_.data();
    for (size_t i = 0; i < got; ++i) {
      gL += dL;
      gR += dR;
      dest[2 * i] += s[2 * i] * gL;
      dest[2 * i + 1] += s[2 * i + 1] * gR;
    }
    v.gainL = v.targetL;
    v.gainR = v.targetR;
    v.pos = static_cast<double>(v.stream->framesRead());
    // A short read alone does not end the voice: the rest of the block stays silent and the next
    // block tries again. It ends only when the stream is also finished and has no frames left.
    return !(got < static_cast<size_t>(frames) && v.stream->finished() && v.stream->AvailableFrames() == 0);
  }

  // A negative pitch counts as 0, which holds the voice at its position and keeps it alive.
  const double step = v.rateRatio * std::max(0.0f, pitch);
  const int64_t n = v.frames;
  // An empty clip ends at once; the sample reads and the fmod below rely on at least one frame.
  if (n <= 0) return false;
  const float* d = v.data;
  double pos = v.pos;
  bool alive = true;
  for (int i = 0; i < frames; ++i) {
    // Linear interpolation between two neighbouring frames: at pos 10.25 the result is three
    // quarters of frame 10 and one quarter of frame 11.
    const int64_t i0 = static_cast<int64_t>(pos);
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    int64_t i1 = i0 + 1;
    // The last frame has no successor: a looping clip blends into its first frame, others hold the
    // last one.
    if (i1 >= n) i1 = v.loop ? 0 : i0;
    float l, r;
    if (v.channels == 1) {
      l = r = d[i0] + (d[i1] - d[i0]) * t;
    } else {
      l = d[2 * i0] + (d[2 * i1] - d[2 * i0]) * t;
      r = d[2 * i0 + 1] + (d[2 * i1 + 1] - d[2 * i0 + 1]) * t;
    }
    gL += dL;
    gR += dR;
    dest[2 * i] += l * gL;
    dest[2 * i + 1] += r * gR;
    pos += step;
    if (pos >= static_cast<double>(n)) {
      if (v.loop) {
        // Keeps the fraction, so the loop point stays exact, and copes with steps longer than the
        // clip. With 100 frames, pos 101.5 becomes 1.5.
        pos = std::fmod(pos, static_cast<double>(n));
      } else {
        alive = false;
        pos = static_cast<double>(n);
        break;
      }
    }
  }
  v.pos = pos;
  v.gainL = v.targetL;
  v.gainR = v.targetR;
  return alive;
}

void AudioMixer::MixBlock(float* out, int frames) {
  const size_t samples = static_cast<size_t>(frames) * audio::kChannels;
  std::memset(out, 0, samples * sizeof(float));
  // Returns after the output was cleared but before any voice is read, so positions stand still
  // while silence is played.
  if (mixPaused_) return;
  float* scratch = scratch_.data();
  for (int ci = 0; ci < kMaxChannels; ++ci) {
    Channel& ch = channels_[ci];
    const float target = ch.params.mute ? 0.0f : std::max(0.0f, ch.params.gain);
    if (!ch.active || ch.firstVoice < 0 || ch.params.paused) {
      // Nothing is audible on this channel, so its gain jumps to the target and no old ramp is
      // left for when it sounds again.
      ch.gain = target;
      continue;
    }
    std::memset(scratch, 0, samples * sizeof(float));
    for (int vi = ch.firstVoice; vi >= 0;) {
      // Read before mixing, because EndVoice unlinks the voice and resets its next to -1.
      const int next = voices_[vi].next;
      Voice& v = voices_[vi];
      const bool alive = MixVoice(v, scratch, frames, ch.params.pitch);
      // Stream positions count output frames and clip positions count clip frames, hence the two
      // divisors. Frame 22050 of a 44100 Hz clip is 0.5 seconds.
      positions_[vi].store(v.stream ? v.pos / audio::kSampleRate : v.pos / (v.rateRatio * audio::kSampleRate),
                           std::memory_order_relaxed);
      if (!alive) EndVoice(vi);
      vi = next;
    }
    // Filters run on the sum of the channel's voices, so one pair of filters per channel is
    // enough, and before the channel gain is applied.
    if (ch.filters.lowPass) ch.lowPass.Process(scratch, frames);
    if (ch.filters.highPass) ch.highPass.Process(scratch, frames);
    // Ramp the channel gain across the block so volume changes and mutes do not click.
    const float dg = (target - ch.gain) / static_cast<float>(frames);
    float g = ch.gain;
    for (int i = 0; i < frames; ++i) {
      g += dg;
      out[2 * i] += scratch[2 * i] * g;
      out[2 * i + 1] += scratch[2 * i + 1] * g;
    }
    ch.gain = target;
  }
}

}  // namespace engine
