/*
 * Ties sources, placed sounds and streamed clips to one mixer and its output device. Each frame
 * Render() sends changed source settings, updates the gains of placed sounds, fills the stream
 * rings if no thread does so, advances the device and collects the mixer's events. Sources and
 * listeners are raw pointers that have to be removed before their components die. The list of
 * streamers is shared with the streaming thread and is touched under streamersMutex_.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/ClipStreamer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Inverse-distance roll-off: full volume within kNearDistance, silent beyond kFarDistance.
constexpr float kNearDistance = 1.0f;
// Just inside this distance the roll-off has already brought the gain down to 1/500 = 0.002, so
// the cut to zero is a tiny step.
constexpr float kFarDistance = 500.0f;
// How far a sound fully to one side leans: the far ear still hears a little, as it would.
constexpr float kPanWidth = 0.8f;
}  // namespace

void AudioSystem::RegisterComponents() {
  RegisterComponent<AudioSource>("AudioSource");
  RegisterComponent<AudioListener>("AudioListener");
  RegisterComponent<AudioLowPassFilter>("AudioLowPassFilter");
  RegisterComponent<AudioHighPassFilter>("AudioHighPassFilter");
}

AudioSystem& AudioSystem::Install(Engine& engine, bool headless) {
  RegisterComponents();
  AudioClip::RegisterLoader(engine.assets());
  return *engine.AddSystem(std::make_unique<AudioSystem>(engine, headless));
}

AudioSystem::AudioSystem(Engine& engine, bool headless)
    : engine_(engine), mixer_(std::make_unique<AudioMixer>()) {
  if (!headless) device_ = SdlAudioDevice::Open(*mixer_);
  // Covers both a headless run and a device that failed to open, so device_ is set from here on.
  // nullDevice_ is a plain view of the object that device_ owns.
  if (!device_) {
    auto null = std::make_unique<NullAudioDevice>(*mixer_);
    nullDevice_ = null.get();
    device_ = std::move(null);
  }
  // Placed sounds share this one channel; each differs by the gains of its own voice.
  placedChannel_ = mixer_->AcquireChannel();
  sources_.reserve(64);
  placed_.reserve(64);
  streamers_.reserve(16);
#ifndef __EMSCRIPTEN__
  // Started last, when the members the thread uses are ready.
  if (!nullDevice_) streamingThread_ = std::thread([this] { StreamingThread(); });
#endif
}

AudioSystem::~AudioSystem() {
  // The flag must be set before the join, or the loop would never leave. The wait is at most about
  // one round of filling plus one sleep.
  stopStreaming_ = true;
  if (streamingThread_.joinable()) streamingThread_.join();
  device_.reset();  // stops the callback thread before the mixer goes
}

void AudioSystem::StreamingThread() {
  using namespace std::chrono_literals;
  while (!stopStreaming_.load(std::memory_order_relaxed)) {
    FillStreams();
    std::this_thread::sleep_for(10ms);  // the rings hold half a second
  }
}

void AudioSystem::FillStreams() {
  // Held while decoding, so two threads never fill the same listed streamer at once; StartClip()
  // and ReleaseStreamer() may wait for a round to finish.
  std::lock_guard<std::mutex> lock(streamersMutex_);
  for (auto& s : streamers_) s->Fill();
  // An ended streamer has nothing more to write. Frames still in the ring belong to the
  // AudioStream, which the voice reads without the streamer.
  std::erase_if(streamers_, [](const std::shared_ptr<ClipStreamer>& s) { return s->ended(); });
}

size_t AudioSystem::streamerCount() const {
  std::lock_guard<std::mutex> lock(streamersMutex_);
  return streamers_.size();
}

VoiceId AudioSystem::StartClip(int channel, const std::shared_ptr<AudioClip>& clip, float gainLeft,
                               float gainRight, bool loop, std::shared_ptr<ClipStreamer>* streamer) {
  if (!clip) return {};
  if (!clip->streamed()) return mixer_->StartVoice(channel, clip, gainLeft, gainRight, loop);
  auto s = std::make_shared<ClipStreamer>(clip, loop);
  // Runs without the lock because the streamer is not in the list yet, so no other thread knows of
  // it.
  s->Fill();  // the first block is there before the voice starts
  VoiceId v = mixer_->StartStream(channel, s->stream(), 1);
  // Without a voice nothing is listed and the caller's streamer is left as it was; the new one
  // dies with s.
  if (!v.valid()) return v;
  mixer_->SetVoiceGain(v, gainLeft, gainRight);
  {
    std::lock_guard<std::mutex> lock(streamersMutex_);
    // A short clip can be done after the first fill: 0.3 seconds make 14400 frames, which fit in
    // the ring of 24000, so there is nothing left to feed.
    if (!s->ended()) streamers_.push_back(s);
  }
  if (streamer) *streamer = std::move(s);
  return v;
}

void AudioSystem::ReleaseStreamer(const std::shared_ptr<ClipStreamer>& streamer) {
  if (!streamer) return;
  // Taking the lock also waits out a fill in progress, so once this returns the streaming thread
  // no longer works on the streamer.
  std::lock_guard<std::mutex> lock(streamersMutex_);
  std::erase(streamers_, streamer);
}

void AudioSystem::AddSource(AudioSource* source) {
  // A source listed twice would be synced twice a frame, so a repeated add is ignored.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::AddListener(AudioListener* l) {
  // Erasing first moves a listener that is enabled again to the end, where listener() looks, and
  // keeps the list free of duplicates. When the last one is removed, the one before it takes over.
  std::erase(listeners_, l);
  listeners_.push_back(l);
}

void AudioSystem::RemoveListener(AudioListener* l) { std::erase(listeners_, l); }

AudioListener* AudioSystem::listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

// The nearer ear keeps the full distance gain and the farther one is turned down. At volume 1, a
// sound 10 units directly to the right has gain 1/10 and pan 0.8, which gives left 0.02 and right
// 0.1.
void AudioSystem::SpatialGains(const Vec3& listenerPosition, const Quat& listenerRotation,
                               const Vec3& position, float volume, float& left, float& right) {
  const Vec3 offset = position - listenerPosition;
  const float distance = glm::length(offset);
  float gain = std::max(0.0f, volume);
  if (distance > kFarDistance)
    gain = 0;
  else if (distance > kNearDistance)
    gain *= kNearDistance / distance;
  float pan = 0;
  // Avoids dividing by a distance near zero; pan stays 0 and both ears get the same gain.
  if (distance > 1e-4f) {
    // Undoing the listener's rotation gives the direction in its own axes, where positive x lowers
    // the left ear.
    const Vec3 local = glm::inverse(listenerRotation) * (offset / distance);
    // A sound at the listener's own position has no side; the pan grows over the first metre.
    pan = Clamp(local.x, -1.0f, 1.0f) * kPanWidth * std::min(1.0f, distance / kNearDistance);
  }
  left = gain * (pan > 0 ? 1 - pan : 1);
  right = gain * (pan < 0 ? 1 + pan : 1);
}

void AudioSystem::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                                  float volume) {
  if (!clip) return;
  float l = volume, r = volume;
  if (AudioListener* li = listener())
    SpatialGains(li->transform().position(), li->transform().rotation(), position, volume, l, r);
  VoiceId v = StartClip(placedChannel_, clip, l, r, false);
  // Position and volume are kept because the gains are worked out afresh from them each frame.
  if (v.valid()) placed_.push_back({v, position, volume});
}

void AudioSystem::UpdatePlacedSounds() {
  // Ended voices go first, so the loop below sets gains just for those still playing.
  std::erase_if(placed_, [&](const PlacedSound& p) { return !mixer_->VoicePlaying(p.voice); });
  AudioListener* li = listener();
  // With no listener the voices keep the gains they last had.
  if (!li) return;
  const Vec3 lp = li->transform().position();
  const Quat lr = li->transform().rotation();
  for (auto& p : placed_) {
    float l, r;
    SpatialGains(lp, lr, p.position, p.volume, l, r);
    mixer_->SetVoiceGain(p.voice, l, r);
  }
}

void AudioSystem::Render() {
  // Settings go out before the device advances, so a mix made there already uses this frame's
  // values.
  for (AudioSource* s : sources_) s->Sync(*mixer_);
  UpdatePlacedSounds();
  // Without a streaming thread (headless, and the web build, which has no threads) the frame
  // tops the rings up; they hold half a second.
  if (!streamingThread_.joinable()) FillStreams();
  device_->Advance(engine_.time().unscaledDeltaTime);
  mixer_->CollectEvents();
}

void PlayClipAtPoint(Engine& engine, const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                     float volume) {
  if (auto* s = engine.GetSystem<AudioSystem>()) s->PlayClipAtPoint(clip, position, volume);
}

void PlayClipAtPoint(Engine& engine, const AssetRef<AudioClip>& clip, const Vec3& position, float volume) {
  PlayClipAtPoint(engine, clip.asset, position, volume);
}

}  // namespace engine
