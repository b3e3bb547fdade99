#pragma once
// Plays a video file from the asset folder into a texture (shown by a RawImage), with its sound
// through the mixer. Decoding runs on a thread of its own; each frame the player shows the newest
// picture that is due. The player's clock is real time (a frozen game does not stop a film) and
// waits for the decoder rather than run ahead of it, so time() and the pictures agree. In
// headless runs the frame loop waits for the decoder, so a film still plays to its end with the
// right time and length.
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioStream;
class Texture;
class VideoDecoder;

class VideoPlayer : public Component {
 public:
  std::string url;  // under the asset folder, such as "video/intro.mp4"
  bool playOnAwake = false;
  bool isLooping = false;
  float volume = 1;  // of the sound track, 0 .. 1
  bool mute = false;

  static void Reflect(TypeBuilder<VideoPlayer>& t) {
    t.Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("volume", &VideoPlayer::volume)
        .Field("mute", &VideoPlayer::mute);
  }
  static void RegisterComponent();

  VideoPlayer();
  ~VideoPlayer() override;

  // Starts from the beginning. A missing or unreadable file logs why and does not play.
  void Play();
  // Stops, rewinds to 0 and silences the sound track.
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the film.
  double time() const { return time_; }
  // Seconds the film lasts; 0 until a file has been opened (or when the file does not say).
  double length() const { return length_; }

  // The picture; created at the film's size on Play unless one was given.
  std::shared_ptr<Texture> targetTexture;
  Texture* texture() const { return targetTexture.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool Open();
  void StartSound();
  void StopSound();
  void Finish();
  // Lets the decoder go: on a thread of its own where there are threads, since closing FFmpeg's
  // libraries takes milliseconds that no frame should wait for.
  void Release();
  void JoinRelease();

  std::unique_ptr<VideoDecoder> decoder_;
  std::thread release_;
  std::string openedUrl_;
  bool playing_ = false;
  double time_ = 0;
  double length_ = 0;
  double frameSeconds_ = 1.0 / 30;
  double lastFrame_ = -1;  // time of the picture on show
  std::shared_ptr<AudioStream> sound_;
  int channel_ = -1;
  VoiceId voice_;
  MixerChannelParams sentSound_;
};

}  // namespace engine
