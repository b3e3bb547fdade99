#pragma once
// The engine's sound: owns the mixer and its device, keeps every audio source's settings in step
// with the mixer once per frame, places free-standing sounds around the listener, and holds the
// global pause. Reached through engine.GetSystem<AudioSystem>(); a scene without one is silent.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {

class AudioClip;
class AudioDevice;
class ClipStreamer;
class AudioListener;
class AudioSource;
class NullAudioDevice;

class AudioSystem : public EngineSystem {
 public:
  // Registers the audio components and the clip loader, and adds the system: with the null device
  // when headless (or when no sound card opens), else with the default SDL output.
  static AudioSystem& Install(Engine& engine, bool headless);
  // The component types of scene data: AudioSource, AudioListener, AudioLowPassFilter,
  // AudioHighPassFilter.
  static void RegisterComponents();

  AudioSystem(Engine& engine, bool headless);
  ~AudioSystem() override;

  AudioMixer& mixer() { return *mixer_; }
  AudioDevice& device() { return *device_; }
  // The null device when that is what plays (headless runs, tests); else null.
  NullAudioDevice* nullDevice() { return nullDevice_; }

  // Pauses (silences and holds) every sound at once, and resumes them.
  void SetPaused(bool paused) { mixer_->SetPaused(paused); }
  bool paused() const { return mixer_->paused(); }

  // A one-shot that belongs to no source: attenuated by its distance from the listener and panned
  // by its side, updated as the listener moves. Without a listener it plays centred at volume.
  void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position, float volume = 1);

  // The most recently enabled listener that is still enabled, or null.
  AudioListener* listener() const;

  // Per-ear gains of a sound at position heard by a listener at listenerPosition/rotation.
  static void SpatialGains(const Vec3& listenerPosition, const Quat& listenerRotation, const Vec3& position,
                           float volume, float& left, float& right);

  void Render() override;

  // Starts a clip on a mixer channel: a sample voice, or for a streamed clip a stream voice that
  // a ClipStreamer keeps fed (returned in streamer, to stop or re-loop it later). One path for
  // every caller, so that no streamed clip reaches the mixer's sample path.
  VoiceId StartClip(int channel, const std::shared_ptr<AudioClip>& clip, float gainLeft, float gainRight,
                    bool loop, std::shared_ptr<ClipStreamer>* streamer = nullptr);
  // Stops feeding a stream (its voice drains what the ring holds, then ends).
  void ReleaseStreamer(const std::shared_ptr<ClipStreamer>& streamer);
  size_t streamerCount() const;

  // ---- used by the components ---------------------------------------------------------------
  void AddSource(AudioSource* source);
  void RemoveSource(AudioSource* source);
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);

 private:
  struct PlacedSound {
    VoiceId voice;
    Vec3 position;
    float volume;
  };
  void UpdatePlacedSounds();
  // Tops up every stream's ring and forgets the streams that have ended.
  void FillStreams();
  void StreamingThread();

  Engine& engine_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioDevice> device_;  // declared after the mixer: closed before it goes
  NullAudioDevice* nullDevice_ = nullptr;
  int placedChannel_ = -1;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<PlacedSound> placed_;
  // With a sound card, streams are fed by a thread of their own; with the null device, by the
  // frame, just before it mixes (so headless runs stay the same on every machine).
  mutable std::mutex streamersMutex_;
  std::vector<std::shared_ptr<ClipStreamer>> streamers_;
  std::thread streamingThread_;
  std::atomic<bool> stopStreaming_{false};
};

// PlayClipAtPoint through the engine's audio system; nothing when there is none or no clip.
void PlayClipAtPoint(Engine& engine, const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                     float volume = 1);
void PlayClipAtPoint(Engine& engine, const AssetRef<AudioClip>& clip, const Vec3& position, float volume = 1);

}  // namespace engine
