#pragma once
// Plays a streamed clip: decodes its Ogg Vorbis bytes a piece at a time, resamples them to the
// output's 48 kHz stereo and writes them into a ring that the mixer reads as a stream voice.
// Looping starts the decoder over at the end. Fill() is the producer side of the ring: it runs on
// one thread at a time (the audio system's streaming thread, or the frame loop with the null
// device). A streamed clip plays at pitch 1.
#include <atomic>
#include <memory>
#include <vector>

struct stb_vorbis;

namespace engine {

class AudioClip;
class AudioStream;

class ClipStreamer {
 public:
  // Half a second of output in the ring: far more than a device block, little memory.
  static constexpr size_t kRingFrames = 24000;

  ClipStreamer(std::shared_ptr<const AudioClip> clip, bool loop);
  ~ClipStreamer();
  ClipStreamer(const ClipStreamer&) = delete;
  ClipStreamer& operator=(const ClipStreamer&) = delete;

  const std::shared_ptr<AudioStream>& stream() const { return stream_; }
  const AudioClip& clip() const { return *clip_; }
  void SetLoop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }
  // Decodes until the ring is full or the clip has ended (and does not loop).
  void Fill();
  // Every frame of a non-looping clip has been written (the ring may still hold some).
  bool ended() const { return ended_.load(std::memory_order_acquire); }

 private:
  // Appends decoded frames to in_ (after dropping those already passed); false at the end of the
  // clip.
  bool DecodeMore();
  void DropPassed();

  std::shared_ptr<const AudioClip> clip_;
  std::shared_ptr<AudioStream> stream_;
  stb_vorbis* vorbis_ = nullptr;
  int channels_ = 1;
  double step_ = 1;         // input frames per output frame
  double pos_ = 0;          // position in in_, in input frames
  std::vector<float> in_;   // decoded input frames not yet passed, interleaved by channel
  std::vector<float> out_;  // one piece of output, stereo
  std::atomic<bool> loop_;
  std::atomic<bool> ended_{false};
};

}  // namespace engine
