/*
 * Turns WAV and Ogg Vorbis files into clips that hold either decoded float samples or the encoded
 * bytes for streaming. The registered loaders go through LoadForPlayback, which measures an Ogg
 * stream and sends long ones to OpenStreamed and the rest to Decode. Decode picks a decoder by the
 * first four bytes, not by the file's extension, and both decoders finish in Create, which checks
 * the channel count and sample rate. Data that cannot be read or is not supported is logged and
 * gives a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/Assets.h"
#include "engine/assets/FileReader.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Assembles the bytes by hand, so host byte order and alignment do not matter: 44 AC 00 00 gives
// 44100. The top byte is widened to unsigned first, since shifting a value of 0x80 or more by 24
// would overflow an int.
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Keeps the first two channels of a wider layout; mono and stereo pass through.
int OutChannels(int channels) { return channels >= 2 ? 2 : 1; }

// Walks the chunks up to the data chunk, then converts its samples to floats. Decode has already
// matched 'RIFF', so only the 'WAVE' mark is tested here. The format chunk has to come before the
// data, where the walk stops.
std::shared_ptr<AudioClip> DecodeWav(const uint8_t* data, size_t size, const std::string& name) {
  auto fail = [&](const char* why) {
    Log::Warn("audio clip '", name, "': ", why);
    return std::shared_ptr<AudioClip>();
  };
  if (size < 12 || std::memcmp(data + 8, "WAVE", 4) != 0) return fail("not a WAVE file");
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  const uint8_t* pcm = nullptr;
  size_t pcmSize = 0;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* chunk = data + at;
    size_t chunkSize = Le32(chunk + 4);
    size_t body = at + 8;
    size_t avail = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || avail < 16) return fail("its format chunk is too short");
      format = Le16(data + body);
      channels = Le16(data + body + 2);
      // A rate above INT32_MAX turns negative in the cast and fails the range check below.
      rate = static_cast<int>(Le32(data + body + 4));
      bits = Le16(data + body + 14);
      if (format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real format opens the sub-format GUID
        if (chunkSize < 26 || avail < 26) return fail("its extensible format chunk is too short");
        format = Le16(data + body + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = data + body;
      pcmSize = std::min(chunkSize, avail);  // a truncated file plays what it holds
      break;
    }
    if (chunkSize > avail) break;
    // Chunks are padded to an even length: a 5-byte chunk with its body at 20 puts the next header
    // at 26. The test above has ruled out a size larger than the rest, so this lands at most one
    // byte past the end.
    at = body + chunkSize + (chunkSize & 1);
  }
  if (!haveFormat) return fail("it has no format chunk");
  if (!pcm) return fail("it has no data chunk");
  if (channels < 1 || channels > 16) return fail("it has an unsupported channel count");
  if (rate < 1000 || rate > 384000) return fail("it has an unsupported sample rate");
  const bool isFloat = format == 3;
  if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
        (isFloat && (bits == 32 || bits == 64))))
    return fail("only PCM (8, 16, 24, 32 bit) and float (32, 64 bit) samples are supported");

  const int bytes = bits / 8;
  const size_t frameBytes = static_cast<size_t>(bytes) * channels;
  // A partial last frame is dropped: 1002 bytes of 16-bit stereo make 250 frames of 4 bytes. The
  // divisor is nonzero because the channel and bit counts were checked above.
  const size_t frames = pcmSize / frameBytes;
  const int out = OutChannels(channels);
  std::vector<float> samples(frames * out);
  for (size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < out; ++c) {
      // Steps by the full frame, including channels that are not kept: with six 16-bit channels,
      // frame 3 channel 1 starts at byte 3 * 12 + 2 = 38.
      const uint8_t* s = pcm + f * frameBytes + static_cast<size_t>(c) * bytes;
      float v = 0;
      if (isFloat) {
        if (bits == 32) {
          float x;
          std::memcpy(&x, s, 4);
          v = x;
        } else {
          double x;
          std::memcpy(&x, s, 8);
          v = static_cast<float>(x);
        }
      } else if (bits == 8) {
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0, 255 gives about 0.992.
        v = (static_cast<int>(s[0]) - 128) / 128.0f;
      } else if (bits == 16) {
        v = static_cast<int16_t>(Le16(s)) / 32768.0f;
      } else if (bits == 24) {
        // The three bytes go to the top of the word so that the shift back by 8 carries the sign
        // down: 00 00 80 becomes -8388608, then -1.
        int32_t x =
            static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8;
        v = x / 8388608.0f;
      } else {
        // Divided as a double, since a float cannot hold all 32-bit integers exactly; rounding
        // happens once, in the cast.
        v = static_cast<float>(static_cast<int32_t>(Le32(s)) / 2147483648.0);
      }
      samples[f * out + c] = v;
    }
  }
  return AudioClip::Create(name, out, rate, std::move(samples));
}

std::shared_ptr<AudioClip> DecodeVorbis(const uint8_t* data, size_t size, const std::string& name) {
  if (size > static_cast<size_t>(INT32_MAX)) {
    Log::Warn("audio clip '", name, "': file too large");
    return nullptr;
  }
  int error = 0;
  // The decoder reads data in place, so the bytes must stay alive until stb_vorbis_close.
  stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
  if (!v) {
    Log::Warn("audio clip '", name, "': not a readable Ogg Vorbis stream (stb_vorbis error ", error, ")");
    return nullptr;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v);
  const int out = OutChannels(info.channels);
  std::vector<float> samples;
  const unsigned int expected = stb_vorbis_stream_length_in_samples(v);
  samples.reserve(static_cast<size_t>(expected) * out);
  float buffer[4096];
  for (;;) {
    // Takes the buffer size in floats but returns samples per channel: a full stereo buffer
    // returns 2048, which is 4096 floats to append.
    int got = stb_vorbis_get_samples_float_interleaved(v, out, buffer, 4096);
    if (got <= 0) break;
    samples.insert(samples.end(), buffer, buffer + static_cast<size_t>(got) * out);
  }
  stb_vorbis_close(v);
  if (samples.empty()) {
    Log::Warn("audio clip '", name, "': the Ogg Vorbis stream holds no samples");
    return nullptr;
  }
  return AudioClip::Create(name, out, static_cast<int>(info.sample_rate), std::move(samples));
}

}  // namespace

// Expects a nonzero channel count, which Create checks. frames_ has to be initialised before
// samples_, which moves the vector away; the order of the members in the class decides that.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<int64_t>(samples.size()) / channels),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, int64_t frames,
                     std::shared_ptr<const std::string> encoded)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      encoded_(std::move(encoded)) {}

// Opens the stream just to learn its channels, rate and length, then closes it. The clip shares
// ownership of the encoded bytes and gets no decoded samples. A length of zero is refused.
std::shared_ptr<AudioClip> AudioClip::OpenStreamed(std::shared_ptr<const std::string> encoded,
                                                   const std::string& name) {
  if (!encoded || encoded->size() > static_cast<size_t>(INT32_MAX)) {
    Log::Warn("audio clip '", name, "': nothing to stream");
    return nullptr;
  }
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(encoded->data()),
                                         static_cast<int>(encoded->size()), &error, nullptr);
  if (!v) {
    Log::Warn("audio clip '", name, "': not a readable Ogg Vorbis stream (stb_vorbis error ", error, ")");
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const int64_t frames = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  const int rate = static_cast<int>(info.sample_rate);
  if (frames <= 0 || rate < 1000 || rate > 384000) {
    Log::Warn("audio clip '", name, "': the Ogg Vorbis stream holds no playable samples");
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, OutChannels(info.channels), rate, frames, std::move(encoded));
}

std::shared_ptr<AudioClip> AudioClip::LoadForPlayback(const std::filesystem::path& file) {
  auto bytes = ReadTextFile(file);
  if (!bytes) {
    Log::Warn("audio clip '", file.string(), "': cannot read the file");
    return nullptr;
  }
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0 &&
      bytes->size() <= static_cast<size_t>(INT32_MAX)) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                                           static_cast<int>(bytes->size()), &error, nullptr);
    // If the stream cannot be opened, control falls through to Decode, which tries again and logs
    // the error.
    if (v) {
      const double seconds =
          static_cast<double>(stb_vorbis_stream_length_in_samples(v)) / stb_vorbis_get_info(v).sample_rate;
      stb_vorbis_close(v);
      // v is closed before this point because it reads from the bytes that are moved away here.
      if (seconds >= kStreamFromSeconds)
        return OpenStreamed(std::make_shared<const std::string>(std::move(*bytes)), file.string());
    }
  }
  return Decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), file.string());
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples) {
  if (channels != 1 && channels != 2) {
    Log::Warn("audio clip '", name, "': ", channels, " channels (1 or 2 are playable)");
    return nullptr;
  }
  if (sampleRate < 1000 || sampleRate > 384000) {
    Log::Warn("audio clip '", name, "': sample rate ", sampleRate, " is out of range");
    return nullptr;
  }
  // Cuts to whole frames: 7 stereo samples become 6.
  samples.resize(samples.size() - samples.size() % channels);
  return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Decode(const uint8_t* data, size_t size, const std::string& name) {
  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size, name);
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeVorbis(data, size, name);
  Log::Warn("audio clip '", name, "': neither a WAV nor an Ogg Vorbis file");
  return nullptr;
}

// Decodes the whole file whatever its length; LoadForPlayback is the one that may choose
// streaming.
std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  auto bytes = ReadTextFile(file);
  if (!bytes) {
    Log::Warn("audio clip '", file.string(), "': cannot read the file");
    return nullptr;
  }
  return Decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), file.string());
}

void AudioClip::RegisterLoader(Assets& assets) {
  // This loader takes an asset path and has to resolve it first; the background loaders below are
  // handed a file path and return null without a warning when it is not a regular file.
  assets.RegisterLoader<AudioClip>([](Assets& a, const std::string& path) -> std::shared_ptr<AudioClip> {
    std::filesystem::path file = a.Resolve(path);
    if (file.empty()) {
      Log::Warn("audio clip '", path, "': not a path inside the asset folder");
      return nullptr;
    }
    if (const std::string whyNot = WhyNotRegularFile(file); !whyNot.empty()) {
      // Assets reports a missing file
      if (whyNot != "does not exist") Log::Warn("audio clip '", path, "' ", whyNot);
      return nullptr;
    }
    return LoadForPlayback(file);
  });
  // Reading a clip touches nothing but its file: background scene loads decode ahead with it.
  for (const char* extension : {".ogg", ".wav"})
    assets.RegisterBackgroundLoader<AudioClip>(extension, [](const std::filesystem::path& file) {
      return IsRegularFile(file) ? LoadForPlayback(file) : nullptr;
    });
}

}  // namespace engine
