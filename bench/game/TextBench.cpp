// Cost of the label text functions, which run whenever a label is refreshed (some every frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"

namespace {
std::atomic<int64_t> gAllocations{0};
}  // namespace

// Counts heap allocations so that the benchmarks can report how many a call makes. Kept out of
// line: inlined into callers, g++ cannot pair these malloc/free calls and warns.
[[gnu::noinline]] void* operator new(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// 64 code points of ordinary logical-order Persian: words, spaces and a right-joining mix.
std::string Phrase64() {
  const std::string words[] = {"\u067E\u0647\u067E\u0627\u062F", "\u0633\u06A9\u0647",
                               "\u0627\u0644\u0645\u0627\u0633", "\u0645\u0627\u0645\u0648\u0631\u06CC\u062A",
                               "\u067E\u0631\u0648\u0627\u0632"};
  std::string s;
  size_t codePoints = 0;
  for (size_t i = 0; codePoints < 64; ++i) {
    if (codePoints) {
      s += ' ';
      ++codePoints;
      if (codePoints == 64) break;
    }
    // Each letter above is two UTF-8 bytes.
    const std::string& w = words[i % 5];
    for (size_t b = 0; b < w.size() && codePoints < 64; b += 2, ++codePoints) s.append(w, b, 2);
  }
  return s;
}

void BM_Fix64(benchmark::State& state) {
  const std::string phrase = Phrase64();
  const int64_t before = gAllocations.load();
  for (auto _ : state) {
    std::string out = game::PersianTextEngine::Fix(phrase);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Fix64);

void BM_ToPersianNumber10(benchmark::State& state) {
  const std::string digits = "1234567890";
  const int64_t before = gAllocations.load();
  for (auto _ : state) {
    std::string out = game::SaveManager::ToPersianNumber(digits);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ToPersianNumber10);

}  // namespace
