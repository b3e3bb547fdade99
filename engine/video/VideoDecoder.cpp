#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"
#include "engine/video/FfmpegLibrary.h"

namespace engine {

namespace {

// Only reached while a decoder holds the library open.
const FfmpegLibrary& Av() {
  std::string unused;
  return *FfmpegLibrary::Open(unused);
}

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  Av().av_strerror(code, buf, sizeof buf);
  return buf;
}

// Decoded pictures waiting: one on its way to the texture, one ready, one being decoded. Each is
// 2 MB at the film's size, so the pool bounds both memory and read-ahead.
constexpr size_t kPoolFrames = 3;

}  // namespace

struct VideoDecoder::Impl {
  // First, so that it goes last: every context below is freed through it.
  std::shared_ptr<const FfmpegLibrary> library;
  Info info;
  std::filesystem::path file;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  double startTime = 0;  // seconds of the video stream's first timestamp
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  std::vector<float> audioBuffer;
  std::shared_ptr<AudioStream> audioOut;

  // A picture as the scaler writes it: rows top to bottom, each padded to a SIMD block (the
  // scaler writes whole blocks past a row's end). It is flipped on its way to the texture.
  struct Slot {
    uint8_t* rgba[4] = {nullptr, nullptr, nullptr, nullptr};
    int stride[4] = {0, 0, 0, 0};
    double time = 0;
  };
  // A slot whose index is in neither queue belongs to whoever popped it, who may touch its pixels
  // without holding the mutex.
  std::array<Slot, kPoolFrames> slots;
  std::deque<size_t> free, ready;  // slot indices; ready in presentation order
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  bool ended = false;
  std::thread thread;

  ~Impl() {
    if (!library) return;  // the library never opened: nothing was made with it
    Halt();
    Av().sws_freeContext(scaler);
    for (Slot& s : slots) Av().av_freep(&s.rgba[0]);
    Av().swr_free(&resampler);
    Av().avcodec_free_context(&video);
    Av().avcodec_free_context(&audio);
    Av().avformat_close_input(&format);
  }

  // Setting the flag under the mutex keeps a decoder that is just about to wait from missing the
  // wake-up. Without a running thread there is nothing to join, so Start can call this the first
  // time too.
  void Halt() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
  }

  static AVCodecContext* OpenCodec(AVStream* s, std::string& error) {
    const AVCodec* codec = Av().avcodec_find_decoder(s->codecpar->codec_id);
    if (!codec) {
      error = std::string("no decoder for ") + Av().avcodec_get_name(s->codecpar->codec_id);
      return nullptr;
    }
    AVCodecContext* c = Av().avcodec_alloc_context3(codec);
    if (!c || Av().avcodec_parameters_to_context(c, s->codecpar) < 0) {
      Av().avcodec_free_context(&c);
      error = "cannot set up the decoder";
      return nullptr;
    }
    c->thread_count = 1;
    if (int r = Av().avcodec_open2(c, codec, nullptr); r < 0) {
      Av().avcodec_free_context(&c);
      error = "cannot open the decoder: " + AvError(r);
      return nullptr;
    }
    return c;
  }

  bool Rewind() {
    if (Av().av_seek_frame(format, videoStream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        Av().avformat_seek_file(format, -1, INT64_MIN, 0, 0, 0) < 0)
      return false;
    Av().avcodec_flush_buffers(video);
    if (audio) Av().avcodec_flush_buffers(audio);
    return true;
  }

  // Decoder thread: waits for a free slot, fills it with the frame, queues it.
  bool EmitPicture(AVFrame* f) {
    size_t slot;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return stop || !free.empty(); });
      if (stop) return false;
      slot = free.front();
      free.pop_front();
    }
    const int w = info.width, h = info.height;
    scaler = Av().sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), w,
                                       h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    Slot& s = slots[slot];
    if (scaler) Av().sws_scale(scaler, f->data, f->linesize, 0, f->height, s.rgba, s.stride);
    const AVRational tb = format->streams[videoStream]->time_base;
    const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    s.time = pts == AV_NOPTS_VALUE ? 0 : std::max(0.0, pts * av_q2d(tb) - startTime);
    {
      std::lock_guard lock(mutex);
      ready.push_back(slot);
    }
    changed.notify_all();
    return true;
  }

  void EmitSound(AVFrame* f) {
    if (!audioOut || !resampler) return;
    const int outFrames = Av().swr_get_out_samples(resampler, f->nb_samples);
    if (outFrames <= 0) return;
    audioBuffer.resize(static_cast<size_t>(outFrames) * audio::kChannels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(audioBuffer.data())};
    const int got = Av().swr_convert(resampler, out, outFrames, const_cast<const uint8_t**>(f->extended_data),
                                     f->nb_samples);
    size_t done = 0;
    // The ring holds seconds of sound, far more than files interleave; a full ring means the
    // mixer is not consuming (paused output), so wait a little, then drop rather than stall.
    for (int waited = 0; got > 0 && done < static_cast<size_t>(got);) {
      done += audioOut->Write(audioBuffer.data() + done * audio::kChannels, static_cast<size_t>(got) - done);
      if (done == static_cast<size_t>(got)) break;
      std::unique_lock lock(mutex);
      if (stop || waited++ > 40) {
        if (!stop)
          Log::WarnOnce("video:audio-full", "video ", file.string(),
                        ": sound is not being played; dropping it");
        break;
      }
      changed.wait_for(lock, std::chrono::milliseconds(5));
    }
  }

  // Sends a packet (or the end, when null) to a decoder and handles what comes out.
  bool Decode(AVCodecContext* c, AVPacket* p, AVFrame* f) {
    if (Av().avcodec_send_packet(c, p) < 0 && p) return true;  // a damaged packet: skip it
    for (;;) {
      int r = Av().avcodec_receive_frame(c, f);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return true;
      bool ok = true;
      if (c == video)
        ok = EmitPicture(f);
      else
        EmitSound(f);
      Av().av_frame_unref(f);
      if (!ok) return false;
    }
  }

  void Run() {
    AVPacket* p = Av().av_packet_alloc();
    AVFrame* f = Av().av_frame_alloc();
    bool running = p && f;
    while (running) {
      {
        std::lock_guard lock(mutex);
        if (stop) break;
      }
      int r = Av().av_read_frame(format, p);
      if (r < 0) {
        if (r != AVERROR_EOF)
          Log::Warn("video ", file.string(), ": read error (", AvError(r), "); ending early");
        Decode(video, nullptr, f);
        if (audio) Decode(audio, nullptr, f);
        break;
      }
      if (p->stream_index == videoStream)
        running = Decode(video, p, f);
      else if (p->stream_index == audioStream)
        running = Decode(audio, p, f);
      Av().av_packet_unref(p);
    }
    Av().av_packet_free(&p);
    Av().av_frame_free(&f);
    if (audioOut) audioOut->Finish();
    {
      std::lock_guard lock(mutex);
      ended = true;
    }
    changed.notify_all();
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here because destroying the unique_ptr needs the complete Impl.
VideoDecoder::~VideoDecoder() = default;

const VideoDecoder::Info& VideoDecoder::info() const { return impl_->info; }

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->library = FfmpegLibrary::Open(error);
  if (!impl->library) return nullptr;
  // Failures are reported by this class, with the file's name; the library's own chatter on
  // stderr would only repeat them without it.
  Av().av_log_set_level(AV_LOG_FATAL);
  impl->file = file;
  if (int r = Av().avformat_open_input(&impl->format, file.c_str(), nullptr, nullptr); r < 0) {
    error = "cannot open: " + AvError(r);
    return nullptr;
  }
  if (int r = Av().avformat_find_stream_info(impl->format, nullptr); r < 0) {
    error = "cannot read its streams: " + AvError(r);
    return nullptr;
  }
  impl->videoStream = Av().av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (impl->videoStream < 0) {
    error = "it has no video stream";
    return nullptr;
  }
  AVStream* vs = impl->format->streams[impl->videoStream];
  impl->video = Impl::OpenCodec(vs, error);
  if (!impl->video) return nullptr;
  Info& info = impl->info;
  info.width = impl->video->width;
  info.height = impl->video->height;
  if (info.width <= 0 || info.height <= 0 || info.width > 8192 || info.height > 8192) {
    error = "its picture size is not usable";
    return nullptr;
  }
  if (vs->start_time != AV_NOPTS_VALUE) impl->startTime = vs->start_time * av_q2d(vs->time_base);
  if (vs->duration != AV_NOPTS_VALUE && vs->duration > 0)
    info.length = vs->duration * av_q2d(vs->time_base);
  else if (impl->format->duration > 0)
    info.length = static_cast<double>(impl->format->duration) / AV_TIME_BASE;
  AVRational rate = Av().av_guess_frame_rate(impl->format, vs, nullptr);
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;

  impl->audioStream =
      Av().av_find_best_stream(impl->format, AVMEDIA_TYPE_AUDIO, -1, impl->videoStream, nullptr, 0);
  if (impl->audioStream >= 0) {
    std::string audioError;
    impl->audio = Impl::OpenCodec(impl->format->streams[impl->audioStream], audioError);
    if (impl->audio) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      if (Av().swr_alloc_set_opts2(&impl->resampler, &stereo, AV_SAMPLE_FMT_FLT, audio::kSampleRate,
                                   &impl->audio->ch_layout, impl->audio->sample_fmt, impl->audio->sample_rate,
                                   0, nullptr) < 0 ||
          Av().swr_init(impl->resampler) < 0) {
        Av().swr_free(&impl->resampler);
        audioError = "cannot convert its sound";
      }
    }
    if (!impl->resampler) {
      Log::Warn("video ", file.string(), ": playing without sound (", audioError, ")");
      Av().avcodec_free_context(&impl->audio);
      impl->audioStream = -1;
    }
    info.hasAudio = impl->resampler != nullptr;
  }
  for (Impl::Slot& s : impl->slots)
    if (Av().av_image_alloc(s.rgba, s.stride, info.width, info.height, AV_PIX_FMT_RGBA, 64) < 0) {
      error = "out of memory for its pictures";
      return nullptr;
    }
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

void VideoDecoder::Start(std::shared_ptr<AudioStream> audio) {
  Impl& d = *impl_;
  d.Halt();
  d.stop = false;
  d.ended = false;
  d.ready.clear();
  d.free.clear();
  for (size_t i = 0; i < kPoolFrames; ++i) d.free.push_back(i);
  if (d.resampler) Av().swr_init(d.resampler);  // forget the tail of a previous run
  d.Rewind();
  d.audioOut = d.info.hasAudio ? std::move(audio) : nullptr;
  d.thread = std::thread([&d] { d.Run(); });
}

void VideoDecoder::WaitFor(double t, std::chrono::milliseconds timeout) {
  Impl& d = *impl_;
  std::unique_lock lock(d.mutex);
  // A full pool must end the wait as well: if all queued pictures are earlier than t, the decoder
  // cannot get further until TakeUpTo frees a slot, and waiting would only use up the timeout.
  d.changed.wait_for(lock, timeout, [&] {
    return d.ended || d.free.empty() || (!d.ready.empty() && d.slots[d.ready.back()].time >= t);
  });
}

double VideoDecoder::TakeUpTo(double t, uint8_t* rgba) {
  Impl& d = *impl_;
  size_t newest = kPoolFrames;
  double time = -1;
  {
    std::lock_guard lock(d.mutex);
    while (!d.ready.empty() && d.slots[d.ready.front()].time <= t) {
      if (newest != kPoolFrames) d.free.push_back(newest);
      newest = d.ready.front();
      d.ready.pop_front();
    }
  }
  if (newest == kPoolFrames) return -1;
  // The slot is ours until returned: the decoder only fills free slots. Textures keep their rows
  // bottom to top.
  const Impl::Slot& s = d.slots[newest];
  const int h = d.info.height;
  const size_t row = static_cast<size_t>(d.info.width) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba + static_cast<size_t>(h - 1 - y) * row, s.rgba[0] + static_cast<size_t>(y) * s.stride[0],
                row);
  time = s.time;
  {
    std::lock_guard lock(d.mutex);
    d.free.push_back(newest);
  }
  d.changed.notify_all();
  return time;
}

// Only looks at the earliest queued picture; t keeps its value when the queue is empty.
bool VideoDecoder::NextFrameTime(double& t) const {
  const Impl& d = *impl_;
  std::lock_guard lock(d.mutex);
  if (d.ready.empty()) return false;
  t = d.slots[d.ready.front()].time;
  return true;
}

bool VideoDecoder::finished() const {
  const Impl& d = *impl_;
  std::lock_guard lock(d.mutex);
  // The decoder can end while pictures still wait to be shown, so both conditions are needed.
  return d.ended && d.ready.empty();
}

}  // namespace engine
