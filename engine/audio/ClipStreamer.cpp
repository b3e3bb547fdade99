/*
 * Decodes a clip in small pieces and resamples them by linear interpolation into a ring. Fill()
 * asks DecodeMore() for input whenever pos_ lacks a following frame in in_, and DropPassed() trims
 * what has been used, so in_ stays about one piece long. When no more input comes, ended_ is set
 * and the stream is finished.
 */
#include "engine/audio/ClipStreamer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {
constexpr int kDecodeFrames = 1024;  // input frames decoded at a time
constexpr size_t kOutFrames = 1024;  // output frames written at a time
}  // namespace

ClipStreamer::ClipStreamer(std::shared_ptr<const AudioClip> clip, bool loop)
    : clip_(std::move(clip)), stream_(std::make_shared<AudioStream>(kRingFrames)), loop_(loop) {
  out_.resize(kOutFrames * audio::kChannels);
  const std::string* bytes = clip_ && clip_->encoded() ? clip_->encoded().get() : nullptr;
  if (bytes) {
    int error = 0;
    // The decoder reads these bytes in place without copying them; clip_ keeps the clip alive
    // meanwhile.
    vorbis_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                                     static_cast<int>(bytes->size()), &error, nullptr);
  }
  if (!vorbis_) {
    Log::WarnOnce("stream:" + (clip_ ? clip_->name() : std::string()), "audio clip '",
                  clip_ ? clip_->name() : std::string(), "' cannot be streamed");
    // Marked as ended and finished, so Fill() returns at once and the voice has nothing to wait
    // for.
    ended_ = true;
    stream_->Finish();
    return;
  }
  channels_ = clip_->channels();
  // A 44100 Hz clip advances 0.91875 input frames per output frame.
  step_ = static_cast<double>(clip_->sampleRate()) / audio::kSampleRate;
  in_.reserve(static_cast<size_t>(kDecodeFrames + 2) * channels_);
}

ClipStreamer::~ClipStreamer() {
  if (vorbis_) stb_vorbis_close(vorbis_);
}

void ClipStreamer::DropPassed() {
  // Keeps the frame the next output starts from.
  const size_t ch = static_cast<size_t>(channels_);
  // With 1024 frames held and pos_ at 1023.4, 1023 are dropped and pos_ becomes 0.4. When a large
  // step carries pos_ past the end, the excess stays in pos_ and is skipped in the next piece.
  const size_t passed = std::min(static_cast<size_t>(pos_), in_.size() / ch);
  if (passed == 0) return;
  in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(passed * ch));
  pos_ -= static_cast<double>(passed);
}

bool ClipStreamer::DecodeMore() {
  DropPassed();
  float buffer[kDecodeFrames * 2];
  // The size passed in counts floats, while the result counts frames per channel.
  int got = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, buffer, kDecodeFrames * channels_);
  if (got <= 0 && loop_.load(std::memory_order_relaxed)) {
    // The end of a loop runs straight into its start: the join is interpolated like any step.
    stb_vorbis_seek_start(vorbis_);
    // Tried just once, so a clip that yields no frames ends instead of looping here forever.
    got = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, buffer, kDecodeFrames * channels_);
  }
  if (got <= 0) return false;
  in_.insert(in_.end(), buffer, buffer + static_cast<size_t>(got) * channels_);
  return true;
}

void ClipStreamer::Fill() {
  if (ended()) return;
  const size_t ch = static_cast<size_t>(channels_);
  while (stream_->FreeFrames() > 0) {
    const size_t want = std::min(kOutFrames, stream_->FreeFrames());
    size_t made = 0;
    bool atEnd = false;
    while (made < want) {
      // Interpolation needs the frame at pos_ and the one after it.
      if ((static_cast<size_t>(pos_) + 1) * ch >= in_.size()) {
        if (!DecodeMore()) {
          atEnd = true;
          break;
        }
        continue;  // decoded a piece; look again
      }
      const size_t i0 = static_cast<size_t>(pos_);
      // At pos_ 10.25, samples 0.2 and 0.6 give 0.3. A mono clip sends the same value to both
      // ears.
      const float t = static_cast<float>(pos_ - static_cast<double>(i0));
      const float* a = &in_[i0 * ch];
      const float* b = &in_[(i0 + 1) * ch];
      const float l = a[0] + (b[0] - a[0]) * t;
      const float r = ch == 2 ? a[1] + (b[1] - a[1]) * t : l;
      out_[2 * made] = l;
      out_[2 * made + 1] = r;
      ++made;
      pos_ += step_;
    }
    // The whole piece fits: want was limited to the free space, which the reader can only enlarge.
    // The last, partial piece has to be written before Finish(), which tells the reader that
    // nothing follows.
    stream_->Write(out_.data(), made);
    if (atEnd) {
      ended_.store(true, std::memory_order_release);
      stream_->Finish();
      return;
    }
  }
}

}  // namespace engine
