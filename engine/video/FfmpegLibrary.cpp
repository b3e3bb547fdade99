#include "engine/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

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

// Under the leak checker the libraries stay mapped when closed: the few blocks FFmpeg allocates
// once per load and never frees would be reported as leaks of an unknown module, and the
// checker could not see what the libraries still point at.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepMapped = true;
#else
constexpr bool kKeepMapped = false;
#endif

// The library's functions with the handles they came from, closed in reverse order when the
// last user lets go.
struct Loaded {
  FfmpegLibrary library;
  void* handles[kLibraries] = {};
  ~Loaded() {
    for (int i = kLibraries - 1; i >= 0; --i)
      if (handles[i]) dlclose(handles[i]);
  }
};

std::shared_ptr<Loaded> Load(std::string& error) {
  auto out = std::make_shared<Loaded>();
  for (int i = 0; i < kLibraries; ++i) {
    // In dependency order.
    out->handles[i] = dlopen(kSonames[i], RTLD_NOW | RTLD_LOCAL | (kKeepMapped ? RTLD_NODELETE : 0));
    if (!out->handles[i]) {
      const char* why = dlerror();
      error = std::string("FFmpeg is not installed (") + (why ? why : kSonames[i]) + ")";
      return nullptr;
    }
  }
#define PAHPAD_FFMPEG_RESOLVE(lib, function)                                                            \
  out->library.function = reinterpret_cast<decltype(&::function)>(dlsym(out->handles[lib], #function)); \
  if (!out->library.function) {                                                                         \
    error = std::string("FFmpeg's ") + kSonames[lib] + " lacks " #function;                             \
    return nullptr;                                                                                     \
  }
  PAHPAD_FFMPEG_FUNCTIONS(PAHPAD_FFMPEG_RESOLVE)
#undef PAHPAD_FFMPEG_RESOLVE
  return out;
}

std::mutex gMutex;
std::weak_ptr<const FfmpegLibrary> gOpen;

}  // namespace

std::shared_ptr<const FfmpegLibrary> FfmpegLibrary::Open(std::string& error) {
  std::lock_guard lock(gMutex);
  if (auto library = gOpen.lock()) return library;
  std::shared_ptr<Loaded> loaded = Load(error);
  if (!loaded) return nullptr;
  std::shared_ptr<const FfmpegLibrary> library(loaded, &loaded->library);
  gOpen = library;
  return library;
}

}  // namespace engine
