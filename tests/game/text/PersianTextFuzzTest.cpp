// Bounded random inputs for the shaper (run in every build, also under the sanitizers): random
// bytes, and random mixes of the characters that matter. Whatever comes in, the result is valid
// UTF-8 and is the input's code points mirrored, each either unchanged or one of its own forms.
#include <gtest/gtest.h>

#include <random>

#include "game/text/PersianTextEngine.h"
#include "tests/game/text/TextTestUtil.h"

namespace {

using game::PersianTextEngine;

bool IsValidUtf8(const std::string& s) {
  for (size_t pos = 0; pos < s.size();) {
    const size_t before = pos;
    const char32_t cp = game::utf8::Decode(s, pos);
    // A genuine U+FFFD is three bytes; a replacement for a bad byte consumes one.
    if (cp == game::utf8::kReplacement && pos - before != 3) return false;
  }
  return true;
}

void CheckMirrored(const std::string& input) {
  const std::string out = PersianTextEngine::Fix(input);
  ASSERT_TRUE(IsValidUtf8(out));
  const auto in = test::CodePoints(input);
  const auto shaped = test::CodePoints(out);
  ASSERT_EQ(in.size(), shaped.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char32_t got = shaped[in.size() - 1 - i];
    if (const auto* e = PersianTextEngine::Find(in[i])) {
      const auto& g = e->glyph;
      ASSERT_TRUE(got == g.Isolated || got == g.Final || got == g.Initial || got == g.Medial);
    } else {
      ASSERT_EQ(got, in[i]);
    }
  }
}

TEST(PersianTextFuzz, RandomBytes) {
  std::mt19937 rng(20240607);
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20000; ++round) {
    std::string s(static_cast<size_t>(length(rng)), '\0');
    for (char& c : s) c = static_cast<char>(byte(rng));
    CheckMirrored(s);
  }
}

TEST(PersianTextFuzz, RandomMixesOfLettersAndBreakers) {
  std::vector<char32_t> pool = {' ',    'a',    '7',    '.',    0x064E,  0x200C,
                                0x0643, 0x0621, 0xFE8F, 0xFBFF, 0x1F600, 0xFFFD};
  for (const auto& e : PersianTextEngine::Map()) pool.push_back(e.letter);
  std::mt19937 rng(99);
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  std::uniform_int_distribution<int> length(0, 300);  // crosses the shaper's stack buffer size
  for (int round = 0; round < 5000; ++round) {
    std::string s;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
      char bytes[4];
      s.append(bytes, game::utf8::Encode(pool[pick(rng)], bytes));
    }
    CheckMirrored(s);
  }
}

}  // namespace
