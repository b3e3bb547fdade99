// The intro film as committed (tools/intro_film/make_intro_film.sh): its length and size, and a
// sound track that stays below full scale, measured on the file's own samples as they decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/video/FfmpegLibrary.h"
#include "engine/video/VideoDecoder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFilm = fs::path(PAHPAD_SOURCE_DIR) / "assets/video/intro.mp4";

// The largest sample of the file's first sound track, its decoded frames counted in seconds;
// a negative peak when the track cannot be read.
struct Track {
  float peak = -1;
  double seconds = 0;
};

Track ReadSound(const fs::path& file) {
  std::string error;
  const std::shared_ptr<const engine::FfmpegLibrary> av = engine::FfmpegLibrary::Open(error);
  Track track;
  if (!av) return track;
  AVFormatContext* format = nullptr;
  if (av->avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return track;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av->av_packet_alloc();
  AVFrame* frame = av->av_frame_alloc();
  const AVCodec* decoder = nullptr;
  const int stream = av->avformat_find_stream_info(format, nullptr) < 0
                         ? -1
                         : av->av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream >= 0 && (codec = av->avcodec_alloc_context3(decoder)) &&
      av->avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) >= 0 &&
      av->avcodec_open2(codec, decoder, nullptr) >= 0) {
    track.peak = 0;
    long frames = 0;
    bool unreadable = false;  // samples in a format other than float: no peak can be read
    const auto take = [&] {
      while (av->avcodec_receive_frame(codec, frame) >= 0) {
        const int channels = frame->ch_layout.nb_channels;
        const bool planar = frame->format == AV_SAMPLE_FMT_FLTP;
        if (!planar && frame->format != AV_SAMPLE_FMT_FLT) unreadable = true;
        for (int c = 0; !unreadable && c < (planar ? channels : 1); ++c) {
          const auto* s = reinterpret_cast<const float*>(frame->extended_data[c]);
          for (int i = 0; i < frame->nb_samples * (planar ? 1 : channels); ++i)
            track.peak = std::max(track.peak, std::fabs(s[i]));
        }
        frames += frame->nb_samples;
        av->av_frame_unref(frame);
      }
    };
    while (av->av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == stream && av->avcodec_send_packet(codec, packet) >= 0) take();
      av->av_packet_unref(packet);
    }
    av->avcodec_send_packet(codec, nullptr);
    take();
    if (unreadable) track.peak = -1;
    track.seconds = static_cast<double>(frames) / codec->sample_rate;
  }
  av->av_frame_free(&frame);
  av->av_packet_free(&packet);
  av->avcodec_free_context(&codec);
  av->avformat_close_input(&format);
  return track;
}

TEST(IntroFilm, LastsTwentyToFortySecondsWeighsUnderThreeMegabytesAndItsSoundPeaksBelowMinusOneDbfs) {
  EXPECT_LT(fs::file_size(kFilm), 3'000'000u);
  std::string error;
  std::unique_ptr<engine::VideoDecoder> film = engine::VideoDecoder::Open(kFilm, error);
  ASSERT_TRUE(film) << error;
  EXPECT_GE(film->info().length, 20);
  EXPECT_LE(film->info().length, 40);

  const Track sound = ReadSound(kFilm);
  ASSERT_GE(sound.peak, 0) << "no readable sound track";
  EXPECT_NEAR(sound.seconds, film->info().length, 0.5);
  EXPECT_GT(sound.peak, 0.1f) << "silent";
  // -1 dBFS is 10^(-1/20) of full scale.
  EXPECT_LT(sound.peak, 0.8913f) << "the sound peaks at " << 20 * std::log10(sound.peak) << " dBFS";
}

}  // namespace
