#pragma once
// The mixer: channels (one per audio source, each with its volume, pitch, mute, pause and
// optional low-pass and high-pass filters) hold voices (a clip or a stream playing). The main
// thread changes things only by queueing commands; the audio thread applies them at the start of
// each block and reports back ended voices and released channels through a second queue. Neither
// side ever waits for the other, and mixing allocates nothing.
//
// Main-thread calls: everything above "audio thread". Mix() belongs to whichever thread drives
// the device (the device's callback, or the main thread for the null device).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Biquad.h"
#include "engine/audio/SpscQueue.h"

namespace engine {

class AudioClip;
class AudioStream;

struct MixerChannelParams {
  float gain = 1;
  float pitch = 1;
  bool mute = false;
  bool paused = false;
  friend bool operator==(const MixerChannelParams&, const MixerChannelParams&) = default;
};

struct MixerFilterParams {
  bool lowPass = false;
  float lowPassCutoff = 22000;
  float lowPassQ = 0.70710678f;
  bool highPass = false;
  float highPassCutoff = 10;
  float highPassQ = 0.70710678f;
  friend bool operator==(const MixerFilterParams&, const MixerFilterParams&) = default;
};

// A voice as the main thread names it; stale once the voice has ended and its slot is reused.
struct VoiceId {
  int index = -1;
  uint32_t generation = 0;
  bool valid() const { return index >= 0; }
};

class AudioMixer {
 public:
  static constexpr int kMaxChannels = 128;
  static constexpr int kMaxVoices = 256;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // ---- main thread --------------------------------------------------------------------------
  // A fresh channel at full gain, pitch 1, no filters; -1 (logged once) when all are taken.
  int AcquireChannel();
  // Stops the channel's voices; the slot becomes free once the audio thread confirms.
  void ReleaseChannel(int channel);
  void SetChannel(int channel, const MixerChannelParams& params);
  void SetFilters(int channel, const MixerFilterParams& params);
  void StopChannel(int channel);

  // Starts a clip on a channel with per-ear gains. An invalid id (logged once) when no voice is
  // free. The clip is kept alive until the audio thread has let go of it.
  VoiceId StartVoice(int channel, const std::shared_ptr<const AudioClip>& clip, float gainLeft,
                     float gainRight, bool loop);
  VoiceId StartStream(int channel, const std::shared_ptr<AudioStream>& stream, float gain);
  void StopVoice(VoiceId voice);
  void SetVoiceGain(VoiceId voice, float gainLeft, float gainRight);
  void SetVoiceLoop(VoiceId voice, bool loop);

  // Silences all output and holds every voice where it is.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Takes the audio thread's reports (ended voices, released channels) and frees their slots.
  void CollectEvents();
  // Started and not yet stopped or ended, as far as the main thread knows.
  bool VoicePlaying(VoiceId voice) const;
  // Seconds into the clip (or stream), as of the last mixed block.
  double VoiceSeconds(VoiceId voice) const;
  // Playing voices on a channel.
  int ChannelVoiceCount(int channel) const;
  int playingVoiceCount() const { return playingVoices_; }

  // ---- audio thread -------------------------------------------------------------------------
  // Renders frames of interleaved stereo into out (overwriting it).
  void Mix(float* out, int frames);

 private:
  struct Command {
    enum class Kind : uint8_t {
      StartVoice,
      StartStream,
      StopVoice,
      VoiceGain,
      VoiceLoop,
      Channel,
      Filters,
      StopChannel,
      ReleaseChannel,
      AcquireChannel,
      Pause
    };
    Kind kind = Kind::Pause;
    bool flag = false;
    int16_t channel = -1;
    int16_t voice = -1;
    float f[6] = {0, 0, 0, 0, 0, 0};
    bool b[2] = {false, false};
    const AudioClip* clip = nullptr;
    AudioStream* stream = nullptr;
  };
  struct Event {
    enum class Kind : uint8_t { VoiceEnded, ChannelReleased };
    Kind kind = Kind::VoiceEnded;
    int16_t index = -1;
  };

  // Main thread's book-keeping.
  struct VoiceSlot {
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioStream> stream;
    uint32_t generation = 0;
    int channel = -1;
    bool inUse = false;    // until the audio thread reports the end
    bool playing = false;  // until stopped or ended
  };
  struct ChannelSlot {
    bool inUse = false;
    bool released = false;
    int playing = 0;
  };

  // Audio thread's state.
  struct Voice {
    bool active = false;
    bool loop = false;
    const float* data = nullptr;
    int64_t frames = 0;
    int channels = 0;
    double rateRatio = 1;  // clip rate / output rate
    double pos = 0;        // frames into the clip
    float gainL = 0, gainR = 0, targetL = 0, targetR = 0;
    AudioStream* stream = nullptr;
    int channel = -1;
    int next = -1;  // next voice of the same channel
  };
  struct Channel {
    bool active = false;
    MixerChannelParams params;
    float gain = 0;  // current, ramped towards the target each block
    MixerFilterParams filters;
    audio::Biquad lowPass{audio::Biquad::Kind::LowPass};
    audio::Biquad highPass{audio::Biquad::Kind::HighPass};
    int firstVoice = -1;
  };

  bool Send(const Command& c);
  bool ChannelOpen(int channel) const;
  // Takes a free voice for c (its kind and payload set) on an open channel and sends it to the
  // audio thread; the slot keeps the clip or stream alive while it plays.
  VoiceId ClaimVoice(int channel, Command c, std::shared_ptr<const AudioClip> clip,
                     std::shared_ptr<AudioStream> stream);
  void MarkStopped(int voice);
  void Apply(const Command& c);
  void MixBlock(float* out, int frames);
  // Adds one voice into scratch; false once the voice has ended.
  bool MixVoice(Voice& v, float* dest, int frames, float pitch);
  void EndVoice(int index);
  void Unlink(int index);

  SpscQueue<Command, 8192> commands_;
  SpscQueue<Event, 1024> events_;

  std::array<VoiceSlot, kMaxVoices> voiceSlots_{};
  std::array<ChannelSlot, kMaxChannels> channelSlots_{};
  int playingVoices_ = 0;
  bool paused_ = false;

  std::array<Voice, kMaxVoices> voices_{};
  std::vector<Channel> channels_;
  std::array<std::atomic<double>, kMaxVoices> positions_{};
  bool mixPaused_ = false;
  std::vector<float> scratch_;
  std::vector<float> streamBuffer_;
};

}  // namespace engine
