#include "engine/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <optional>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

namespace engine {

namespace {

// The versions the program was built against, by their shared-object names.
#define PAHPAD_SONAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)
constexpr const char* kSonames[] = {
    PAHPAD_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),
    PAHPAD_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
    PAHPAD_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
    PAHPAD_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
    PAHPAD_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
};
#undef PAHPAD_SONAME
enum Library { avutil, swresample, swscale, avcodec, avformat, kLibraries };

struct Loaded {
  FfmpegLibrary library;
  std::string error;
};

Loaded Load() {
  Loaded out;
  void* handles[kLibraries] = {};
  for (int i = 0; i < kLibraries; ++i) {
    // In dependency order. Never closed: see the header.
    handles[i] = dlopen(kSonames[i], RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      const char* why = dlerror();
      out.error = std::string("FFmpeg is not installed (") + (why ? why : kSonames[i]) + ")";
      return out;
    }
  }
#define PAHPAD_FFMPEG_RESOLVE(lib, function)                                                      \
  out.library.function = reinterpret_cast<decltype(&::function)>(dlsym(handles[lib], #function)); \
  if (!out.library.function) {                                                                    \
    out.error = std::string("FFmpeg's ") + kSonames[lib] + " lacks " #function;                   \
    return out;                                                                                   \
  }
  PAHPAD_FFMPEG_FUNCTIONS(PAHPAD_FFMPEG_RESOLVE)
#undef PAHPAD_FFMPEG_RESOLVE
  return out;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Open(std::string& error) {
  static const Loaded loaded = Load();
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace engine
