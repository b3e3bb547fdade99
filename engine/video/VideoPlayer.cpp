#include "engine/video/VideoPlayer.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/FileReader.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {
// Four seconds of sound at the mixer's rate; at 48000 Hz, for example, 192000 frames.
constexpr size_t kSoundRingFrames = 4 * audio::kSampleRate;
// Longest a headless frame waits for a late picture before giving up on it.
constexpr std::chrono::milliseconds kHeadlessWait{2000};
}  // namespace

void VideoPlayer::RegisterComponent() { engine::RegisterComponent<VideoPlayer>("VideoPlayer"); }

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
  StopSound();
  JoinRelease();
}

void VideoPlayer::Release() {
  openedUrl_.clear();
  if (!decoder_) return;
  JoinRelease();
#ifdef __EMSCRIPTEN__
  decoder_.reset();
#else
  release_ = std::thread([decoder = std::move(decoder_)]() mutable {
    decoder.reset();
#ifdef __GLIBC__
    malloc_trim(0);  // the decoder's frames were freed into its thread's heap: hand the pages back
#endif
  });
#endif
}

void VideoPlayer::JoinRelease() {
  if (release_.joinable()) release_.join();
}

bool VideoPlayer::Open() {
  if (decoder_ && openedUrl_ == url) return true;
  decoder_.reset();
  JoinRelease();
  openedUrl_.clear();
  const std::filesystem::path file = engine().assets().Resolve(url);
#ifdef __EMSCRIPTEN__
  // The web page serves its films beside it, not in the packed asset folder: the decoder knows them.
  const std::string whyNot = file.empty() ? "is not a path inside the asset folder" : "";
#else
  const std::string whyNot = file.empty() ? "is not a path inside the asset folder" : WhyNotRegularFile(file);
#endif
  if (!whyNot.empty()) {
    Log::Warn("video '", url, "' ", whyNot);
    return false;
  }
  std::string error;
  decoder_ = VideoDecoder::Open(file, error);
  if (!decoder_) {
    Log::Warn("video '", url, "': ", error);
    return false;
  }
  openedUrl_ = url;
  const auto& info = decoder_->info();
  length_ = info.length;
  frameSeconds_ = info.frameRate > 0 ? 1.0 / info.frameRate : 1.0 / 30;
  return true;
}

void VideoPlayer::Play() {
  if (!isActiveAndEnabled()) return;
  StopSound();
  playing_ = false;
  time_ = 0;
  lastFrame_ = -1;
  if (!Open()) return;
  const auto& info = decoder_->info();
  if (!targetTexture) {
    targetTexture = Texture::Create(info.width, info.height);
    targetTexture->name = url;
  } else if (targetTexture->width() != info.width || targetTexture->height() != info.height) {
    targetTexture->Resize(info.width, info.height);
  }
  StartSound();
  // sound_ is null here when there is no audio system or no sound track.
  decoder_->Start(sound_);
  playing_ = true;
}

void VideoPlayer::StartSound() {
  auto* audio = engine().GetSystem<AudioSystem>();
  if (!audio || !decoder_->info().hasAudio) {
    sound_.reset();
    return;
  }
  sound_ = std::make_shared<AudioStream>(kSoundRingFrames);
  channel_ = audio->mixer().AcquireChannel();
  if (channel_ < 0) return;
  sentSound_ = MixerChannelParams{std::clamp(volume, 0.0f, 1.0f), 1, mute, false};
  audio->mixer().SetChannel(channel_, sentSound_);
  voice_ = audio->mixer().StartStream(channel_, sound_, 1);
}

void VideoPlayer::StopSound() {
  if (channel_ >= 0) {
    // The engine may already be gone when the component is freed at shutdown: look it up safely.
    if (auto* audio = gameObject().engine().GetSystem<AudioSystem>()) audio->mixer().ReleaseChannel(channel_);
  }
  channel_ = -1;
  voice_ = {};
  sound_.reset();
}

void VideoPlayer::Stop() {
  Release();
  StopSound();
  playing_ = false;
  time_ = 0;
  lastFrame_ = -1;
}

void VideoPlayer::Finish() {
  playing_ = false;
  time_ = length_ > 0 ? length_ : std::max(time_, lastFrame_ + frameSeconds_);
  StopSound();
  // The last picture stays in the texture; the decoder, its pictures and (with the last film)
  // the libraries are let go. Playing again opens the file anew.
  Release();
}

void VideoPlayer::Update() {
  if (!playing_ || !decoder_) return;
  if (channel_ >= 0) {
    MixerChannelParams p{std::clamp(volume, 0.0f, 1.0f), 1, mute, false};
    if (!(p == sentSound_)) {
      if (auto* audio = engine().GetSystem<AudioSystem>()) audio->mixer().SetChannel(channel_, p);
      sentSound_ = p;
    }
  }
  double target = time_ + Component::time().unscaledDeltaTime;
  if (engine().options().headless) decoder_->WaitFor(target, kHeadlessWait);
  if (double shown = decoder_->TakeUpTo(target, targetTexture->mutablePixels()); shown >= 0) {
    targetTexture->Apply();
    lastFrame_ = shown;
  }
  double next;
  // Read after TakeUpTo, because taking the last picture can be what makes it true.
  const bool finished = decoder_->finished();
  // A decoder that is late holds the clock at the end of the picture on show.
  if (!finished && !decoder_->NextFrameTime(next))
    target = std::min(target, std::max(lastFrame_, 0.0) + frameSeconds_);
  // With the last picture at 2.0, 1/30 s frames and nothing ready, a target of 2.05 is held at
  // 2.033.
  time_ = target;
  if (finished) {
    const double end = length_ > 0 ? length_ : lastFrame_ + frameSeconds_;
    // Once decoding has finished the hold above no longer applies, so the clock can run on to a
    // length beyond the last picture. The small margin absorbs rounding.
    if (time_ >= end - 1e-6) {
      if (isLooping)
        Play();
      else
        Finish();
    }
  }
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { Stop(); }

}  // namespace engine
