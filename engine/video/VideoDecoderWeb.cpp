// The web build's decoder: the browser decodes the film in an HTML video element and each picture
// that is due is drawn into a 2D canvas, read back and copied into the player's texture. The films
// are served beside the page, not packed with the assets; the page reads every film's address,
// size and length (films.json, made when the page is packed) before the game starts, so Open
// answers at once as the desktop decoder does, while the file itself is fetched when the film is
// opened. The element plays the sound track itself.
#include <emscripten.h>

#include <cstring>

#include "engine/video/VideoDecoder.h"

// clang-format off
EM_JS(int, pahpad_video_probe, (const char* path, int* width, int* height, double* length), {
  const info = Module.pahpadVideos && Module.pahpadVideos[UTF8ToString(path)];
  if (!info) return 0;
  HEAP32[width >> 2] = info.width;
  HEAP32[height >> 2] = info.height;
  HEAPF64[length >> 3] = info.duration;
  return 1;
});

EM_JS(int, pahpad_video_open, (const char* path), {
  const info = Module.pahpadVideos[UTF8ToString(path)];
  const video = document.createElement('video');
  video.playsInline = true;
  video.preload = 'auto';
  Module.pahpadVideoElements = Module.pahpadVideoElements || [];
  const canvas = document.createElement('canvas');
  const entry = {video: video, canvas: canvas, context: canvas.getContext('2d', {willReadFrequently: true}),
                 shown: -1, failed: false, wanted: false};
  // A film that cannot be fetched or played counts as ended, so the game goes on without it.
  const fail = (why) => {
    if (!entry.failed) console.warn('pahpad: the film ' + info.url + ' cannot play: ' + why);
    entry.failed = true;
  };
  video.onerror = () => fail('the browser cannot decode it');
  // The whole file, fetched when the film is opened (from the service worker's copy when offline).
  fetch(info.url).then((r) => {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.blob();
  }).then((blob) => {
    video.src = URL.createObjectURL(blob);
    if (entry.wanted) entry.play();
  }).catch((e) => fail(e.message));
  entry.play = () => {
    entry.wanted = true;
    if (!video.src) return;
    video.currentTime = 0;
    // Browsers refuse sound before the first touch: the film then plays muted rather than not at all.
    video.play().catch(() => { video.muted = true; video.play().catch(() => {}); });
  };
  Module.pahpadVideoElements.push(entry);
  return Module.pahpadVideoElements.length - 1;
});

EM_JS(void, pahpad_video_start, (int id), {
  const e = Module.pahpadVideoElements[id];
  e.shown = -1;
  e.play();
});

EM_JS(double, pahpad_video_time, (int id), {
  const e = Module.pahpadVideoElements[id];
  return e.video.readyState >= 2 ? e.video.currentTime : -1;
});

EM_JS(int, pahpad_video_ended, (int id), {
  const e = Module.pahpadVideoElements[id];
  return e.video.ended || e.failed ? 1 : 0;
});

EM_JS(void, pahpad_video_read, (int id, int width, int height, unsigned char* rgba), {
  const e = Module.pahpadVideoElements[id];
  if (e.canvas.width !== width || e.canvas.height !== height) {
    e.canvas.width = width;
    e.canvas.height = height;
  }
  // Textures keep their rows bottom to top: draw the picture upside down.
  e.context.setTransform(1, 0, 0, -1, 0, height);
  e.context.drawImage(e.video, 0, 0, width, height);
  HEAPU8.set(e.context.getImageData(0, 0, width, height).data, rgba);
});

EM_JS(void, pahpad_video_close, (int id), {
  const e = Module.pahpadVideoElements[id];
  if (!e) return;
  e.video.pause();
  if (e.video.src) URL.revokeObjectURL(e.video.src);
  e.video.removeAttribute('src');
  Module.pahpadVideoElements[id] = null;
});
// clang-format on

namespace engine {

struct VideoDecoder::Impl {
  Info info;
  int element = -1;
  double shown = -1;  // element time of the picture last taken
  bool started = false;
  ~Impl() {
    if (element >= 0) pahpad_video_close(element);
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

const VideoDecoder::Info& VideoDecoder::info() const { return impl_->info; }

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string& error) {
  auto impl = std::make_unique<Impl>();
  const std::string path = file.string();
  if (!pahpad_video_probe(path.c_str(), &impl->info.width, &impl->info.height, &impl->info.length)) {
    error = "the page found no playable video at " + path;
    return nullptr;
  }
  impl->info.frameRate = 0;
  impl->info.hasAudio = false;  // the element plays its own sound track
  impl->element = pahpad_video_open(path.c_str());
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

void VideoDecoder::Start(std::shared_ptr<AudioStream>) {
  pahpad_video_start(impl_->element);
  impl_->shown = -1;
  impl_->started = true;
}

void VideoDecoder::WaitFor(double, std::chrono::milliseconds) {}

double VideoDecoder::TakeUpTo(double t, uint8_t* rgba) {
  const double now = pahpad_video_time(impl_->element);
  if (now < 0 || now <= impl_->shown) return -1;  // the element's clock runs on its own
  (void)t;
  pahpad_video_read(impl_->element, impl_->info.width, impl_->info.height, rgba);
  impl_->shown = now;
  return now;
}

bool VideoDecoder::NextFrameTime(double& t) const {
  const double now = pahpad_video_time(impl_->element);
  if (now < 0 || now <= impl_->shown) return false;
  t = now;
  return true;
}

bool VideoDecoder::finished() const { return impl_->started && pahpad_video_ended(impl_->element); }

}  // namespace engine
