#pragma once
// Decodes a video file on a thread of its own: pictures into a small pool of RGBA frames (handed
// over rows bottom to top, as textures keep them), the first audio track into an AudioStream at the mixer's
// format. The main thread takes the frames that are due and never waits, except when it asks to
// (headless runs, which must not outrun the decoder).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioStream;

class VideoDecoder {
 public:
  struct Info {
    int width = 0;
    int height = 0;
    double length = 0;     // seconds; 0 when the file does not say
    double frameRate = 0;  // frames per second; 0 when unknown
    bool hasAudio = false;
  };

  // The file's first video stream (and first audio stream); null with the reason in error.
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string& error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const Info& info() const;
  // Starts decoding from the beginning; audio (optional) receives the sound track.
  void Start(std::shared_ptr<AudioStream> audio);

  // ---- main thread --------------------------------------------------------------------------
  // Waits until a frame at or after time t is ready or decoding has ended, at most timeout.
  void WaitFor(double t, std::chrono::milliseconds timeout);
  // Takes every ready frame due by time t; the newest of them is copied into rgba (width ×
  // height × 4 bytes). Its time, or -1 when none was due.
  double TakeUpTo(double t, uint8_t* rgba);
  // The time of the next ready frame, if one is ready.
  bool NextFrameTime(double& t) const;
  // Decoding has ended and every frame was taken.
  bool finished() const;

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
