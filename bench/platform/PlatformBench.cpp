// The cost of a preference flush and of an atomic file write (temporary file, fsync, rename,
// folder fsync) in a temporary folder; run with --benchmark_repetitions=N to get the median.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/FileIO.h"
#include "engine/platform/Preferences.h"

using namespace engine;

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    std::random_device rd;
    auto d = std::filesystem::temp_directory_path() / ("pahpad-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// A store the size the game keeps: settings, energy, challenges, offers, ad cooldown.
void BM_PreferencesFlush(benchmark::State& state) {
  Preferences p(Folder() / "preferences.txt");
  for (int i = 0; i < 40; ++i) {
    std::string key = "M";
    key += std::to_string(i);
    key += "_Goal";
    p.SetInt(key, i * 3);
  }
  p.SetString("NextEnergyTime", "2024-05-01 10:00:00");
  p.SetString("NextFreeDiamondAdTime", "638500000000000000");
  int n = 0;
  for (auto _ : state) {
    p.SetInt("CurrentEnergy", ++n);
    benchmark::DoNotOptimize(p.Save());
  }
}
BENCHMARK(BM_PreferencesFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WriteFileAtomic(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'x');
  const auto file = Folder() / "file.txt";
  for (auto _ : state) benchmark::DoNotOptimize(WriteFileAtomic(file, text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WriteFileAtomic)->Arg(1024)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
