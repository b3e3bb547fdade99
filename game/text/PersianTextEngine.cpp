#include "game/text/PersianTextEngine.h"

#include <array>
#include <cstring>

#include "game/text/Utf8.h"

namespace game {

namespace {

using Entry = PersianTextEngine::Entry;

constexpr std::array<Entry, 34> kMap = {{
    {u'\u0622', {u'\uFE81', u'\uFE82', u'\uFE81', u'\uFE82'}, false},  // آ
    {u'\u0627', {u'\uFE8D', u'\uFE8E', u'\uFE8D', u'\uFE8E'}, false},  // ا
    {u'\u0628', {u'\uFE8F', u'\uFE90', u'\uFE91', u'\uFE92'}, true},   // ب
    {u'\u067E', {u'\uFB56', u'\uFB57', u'\uFB58', u'\uFB59'}, true},   // پ
    {u'\u062A', {u'\uFE95', u'\uFE96', u'\uFE97', u'\uFE98'}, true},   // ت
    {u'\u062B', {u'\uFE99', u'\uFE9A', u'\uFE9B', u'\uFE9C'}, true},   // ث
    {u'\u062C', {u'\uFE9D', u'\uFE9E', u'\uFE9F', u'\uFEA0'}, true},   // ج
    {u'\u0686', {u'\uFB7A', u'\uFB7B', u'\uFB7C', u'\uFB7D'}, true},   // چ
    {u'\u062D', {u'\uFEA1', u'\uFEA2', u'\uFEA3', u'\uFEA4'}, true},   // ح
    {u'\u062E', {u'\uFEA5', u'\uFEA6', u'\uFEA7', u'\uFEA8'}, true},   // خ
    {u'\u062F', {u'\uFEA9', u'\uFEAA', u'\uFEA9', u'\uFEAA'}, false},  // د
    {u'\u0630', {u'\uFEAB', u'\uFEAC', u'\uFEAB', u'\uFEAC'}, false},  // ذ
    {u'\u0631', {u'\uFEAD', u'\uFEAE', u'\uFEAD', u'\uFEAE'}, false},  // ر
    {u'\u0632', {u'\uFEAF', u'\uFEB0', u'\uFEAF', u'\uFEB0'}, false},  // ز
    {u'\u0698', {u'\uFB8A', u'\uFB8B', u'\uFB8A', u'\uFB8B'}, false},  // ژ
    {u'\u0633', {u'\uFEB1', u'\uFEB2', u'\uFEB3', u'\uFEB4'}, true},   // س
    {u'\u0634', {u'\uFEB5', u'\uFEB6', u'\uFEB7', u'\uFEB8'}, true},   // ش
    {u'\u0635', {u'\uFEB9', u'\uFEBA', u'\uFEBB', u'\uFEBC'}, true},   // ص
    {u'\u0636', {u'\uFEBD', u'\uFEBE', u'\uFEBF', u'\uFEC0'}, true},   // ض
    {u'\u0637', {u'\uFEC1', u'\uFEC2', u'\uFEC3', u'\uFEC4'}, true},   // ط
    {u'\u0638', {u'\uFEC5', u'\uFEC6', u'\uFEC7', u'\uFEC8'}, true},   // ظ
    {u'\u0639', {u'\uFEC9', u'\uFECA', u'\uFECB', u'\uFECC'}, true},   // ع
    {u'\u063A', {u'\uFECD', u'\uFECE', u'\uFECF', u'\uFED0'}, true},   // غ
    {u'\u0641', {u'\uFED1', u'\uFED2', u'\uFED3', u'\uFED4'}, true},   // ف
    {u'\u0642', {u'\uFED5', u'\uFED6', u'\uFED7', u'\uFED8'}, true},   // ق
    {u'\u06A9', {u'\uFB8E', u'\uFB8F', u'\uFB90', u'\uFB91'}, true},   // ک
    {u'\u06AF', {u'\uFB92', u'\uFB93', u'\uFB94', u'\uFB95'}, true},   // گ
    {u'\u0644', {u'\uFEDD', u'\uFEDE', u'\uFEDF', u'\uFEE0'}, true},   // ل
    {u'\u0645', {u'\uFEE1', u'\uFEE2', u'\uFEE3', u'\uFEE4'}, true},   // م
    {u'\u0646', {u'\uFEE5', u'\uFEE6', u'\uFEE7', u'\uFEE8'}, true},   // ن
    {u'\u0648', {u'\uFEED', u'\uFEEE', u'\uFEED', u'\uFEEE'}, false},  // و
    {u'\u0647', {u'\uFEE9', u'\uFEEA', u'\uFEEB', u'\uFEEC'}, true},   // ه
    {u'\u06CC', {u'\uFBFC', u'\uFBFD', u'\uFBFE', u'\uFBFF'}, true},   // ی
    {u'\u064A', {u'\uFEF1', u'\uFEF2', u'\uFEF3', u'\uFEF4'}, true},   // ي
}};

// Every mapped letter lies in U+0600..U+06FF: a direct index keeps the per-character lookup to
// one load, which matters for labels refreshed every frame.
constexpr char32_t kBlockStart = 0x0600;
constexpr size_t kBlockSize = 0x100;

constexpr std::array<int8_t, kBlockSize> kIndex = [] {
  std::array<int8_t, kBlockSize> index{};
  for (auto& i : index) i = -1;
  for (size_t e = 0; e < kMap.size(); ++e) index[kMap[e].letter - kBlockStart] = static_cast<int8_t>(e);
  return index;
}();

inline const Entry* Lookup(char32_t c) {
  const char32_t offset = c - kBlockStart;  // wraps to a large value below the block
  if (offset >= kBlockSize) return nullptr;
  const int8_t i = kIndex[offset];
  return i < 0 ? nullptr : &kMap[static_cast<size_t>(i)];
}

// The displayed code point of cur, given its source neighbours (nullptr where there is none or
// the neighbour is not a mapped letter).
inline char32_t Shape(char32_t cur, const Entry* prev, const Entry* self, const Entry* next) {
  if (!self) return cur;
  const bool joinsBefore = prev && prev->joinsNext;
  const bool joinsAfter = next && self->joinsNext;
  if (joinsBefore && joinsAfter) return self->glyph.Medial;
  if (joinsBefore) return self->glyph.Final;
  if (joinsAfter) return self->glyph.Initial;
  return self->glyph.Isolated;
}

// Calls emit(code point) for every displayed code point in logical order. The decision for a
// letter looks one code point ahead, so the walk keeps a window of three source code points.
template <class Emit>
inline void Walk(std::string_view input, Emit&& emit) {
  size_t pos = 0;
  char32_t cur = utf8::Decode(input, pos);
  const Entry* curEntry = Lookup(cur);
  const Entry* prevEntry = nullptr;
  for (;;) {
    const bool hasNext = pos < input.size();
    const char32_t next = hasNext ? utf8::Decode(input, pos) : 0;
    const Entry* nextEntry = hasNext ? Lookup(next) : nullptr;
    emit(Shape(cur, prevEntry, curEntry, nextEntry));
    if (!hasNext) return;
    prevEntry = curEntry;
    cur = next;
    curEntry = nextEntry;
  }
}

}  // namespace

std::span<const Entry> PersianTextEngine::Map() { return kMap; }

const Entry* PersianTextEngine::Find(char32_t letter) { return Lookup(letter); }

std::string PersianTextEngine::Fix(std::string_view input) {
  if (input.empty()) return std::string();
  // Labels are short: shape into a buffer on the stack in one walk, then fill the result, sized
  // exactly, from the back, which reverses the code points while keeping each one's bytes.
  // Longer texts walk twice (once to size the result) rather than allocate a second buffer.
  constexpr size_t kStackCodePoints = 256;
  if (input.size() <= kStackCodePoints) {
    char32_t shaped[kStackCodePoints];  // at most one code point per input byte
    size_t count = 0;
    size_t total = 0;
    Walk(input, [&](char32_t cp) {
      shaped[count++] = cp;
      total += utf8::EncodedLength(cp);
    });
    std::string out(total, '\0');
    char* p = out.data() + total;
    for (size_t i = 0; i < count; ++i) {
      char bytes[4];
      const size_t n = utf8::Encode(shaped[i], bytes);
      p -= n;
      std::memcpy(p, bytes, n);
    }
    return out;
  }
  size_t total = 0;
  Walk(input, [&](char32_t cp) { total += utf8::EncodedLength(cp); });
  std::string out(total, '\0');
  size_t end = total;
  Walk(input, [&](char32_t cp) {
    char bytes[4];
    const size_t n = utf8::Encode(cp, bytes);
    end -= n;
    std::memcpy(out.data() + end, bytes, n);
  });
  return out;
}

std::string PersianTextEngine::FixAround(std::string_view before, std::string_view number,
                                         std::string_view after) {
  // Drawn left to right, the phrase's end comes first.
  return Fix(after) + std::string(number) + Fix(before);
}

}  // namespace game
