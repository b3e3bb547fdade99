#pragma once
// FFmpeg, opened when the first film is: linked into the program, its libraries and the hundred
// that its codecs bring would be loaded (some 25 MB of memory) into every run, films or none.
// Closed again when the last handle goes: a film is seen once in a session, and what its decoder
// brought in would otherwise stay for the rest of it. A decoder holds a handle until its thread
// has been joined and its contexts freed.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace engine {

// X(library, function) for each function the decoder calls.
#define PAHPAD_FFMPEG_FUNCTIONS(X)          \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_frame_unref)                 \
  X(avutil, av_freep)                       \
  X(avutil, av_image_alloc)                 \
  X(avutil, av_log_set_level)               \
  X(avutil, av_strerror)                    \
  X(swresample, swr_alloc_set_opts2)        \
  X(swresample, swr_convert)                \
  X(swresample, swr_free)                   \
  X(swresample, swr_get_out_samples)        \
  X(swresample, swr_init)                   \
  X(swscale, sws_freeContext)               \
  X(swscale, sws_getCachedContext)          \
  X(swscale, sws_scale)                     \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_find_decoder)          \
  X(avcodec, avcodec_flush_buffers)         \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_get_name)              \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_send_packet)           \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_guess_frame_rate)          \
  X(avformat, av_read_frame)                \
  X(avformat, av_seek_frame)                \
  X(avformat, avformat_close_input)         \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_seek_file)

struct FfmpegLibrary {
  // The library, opened unless a handle to it is still held (any thread); null with the reason
  // in error when it cannot be. The libraries are closed once the last handle is let go.
  static std::shared_ptr<const FfmpegLibrary> Open(std::string& error);

#define PAHPAD_FFMPEG_POINTER(library, function) decltype(&::function) function = nullptr;
  PAHPAD_FFMPEG_FUNCTIONS(PAHPAD_FFMPEG_POINTER)
#undef PAHPAD_FFMPEG_POINTER
};

}  // namespace engine
