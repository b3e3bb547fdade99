// The cost of mixing one device buffer (512 frames, 10.7 ms of sound) with 32 sources playing,
// two of them through a low-pass and a high-pass filter whose cut-offs move. "core_share" is the
// share of one core the mix takes: mix time / buffer duration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Noise(int channels, int rate, double seconds, unsigned seed) {
  std::vector<float> s(static_cast<size_t>(seconds * rate) * channels);
  for (auto& v : s) {
    seed = seed * 1664525u + 1013904223u;
    v = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 0.2f;
  }
  return AudioClip::Create("noise", channels, rate, std::move(s));
}

void BM_MixBuffer32Sources(benchmark::State& state) {
  constexpr int kFrames = 512;
  AudioMixer mixer;
  // Mixed rates and layouts, so the resampler runs on every voice as it would with game clips.
  std::vector<std::shared_ptr<AudioClip>> clips = {Noise(1, 44100, 2, 1), Noise(2, 48000, 2, 2),
                                                   Noise(2, 44100, 2, 3), Noise(1, 22050, 2, 4)};
  std::vector<int> channels;
  for (int i = 0; i < 32; ++i) {
    int ch = mixer.AcquireChannel();
    channels.push_back(ch);
    MixerChannelParams p;
    p.gain = 0.5f;
    p.pitch = 0.9f + 0.02f * i;
    mixer.SetChannel(ch, p);
    mixer.StartVoice(ch, clips[i % clips.size()], 1, 1, true);
  }
  MixerFilterParams f;
  f.lowPass = f.highPass = true;
  std::vector<float> out(kFrames * audio::kChannels);
  float t = 0;
  for (auto _ : state) {
    // The radio fade moves both filters every frame.
    t += 0.01f;
    f.lowPassCutoff = 6000 + 4000 * std::sin(t);
    f.highPassCutoff = 800 + 400 * std::sin(t);
    mixer.SetFilters(channels[0], f);
    mixer.SetFilters(channels[1], f);
    mixer.Mix(out.data(), kFrames);
    mixer.CollectEvents();
    benchmark::DoNotOptimize(out.data());
  }
  const double bufferSeconds = static_cast<double>(kFrames) / audio::kSampleRate;
  state.counters["core_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["buffers"] = benchmark::Counter(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MixBuffer32Sources)->Unit(benchmark::kMicrosecond);

}  // namespace
