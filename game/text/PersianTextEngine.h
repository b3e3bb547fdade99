#pragma once
// Labels draw characters strictly left to right with no shaping of their own, so a Persian text
// typed in logical order must be turned into contextual presentation forms in visual order before
// it is shown. Texts that are stored already shaped must not come here again: their characters
// would pass through but be reversed a second time.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

class PersianTextEngine {
 public:
  // The four presentation forms of one base letter.
  struct Glyph {
    char16_t Isolated;
    char16_t Final;
    char16_t Initial;
    char16_t Medial;
  };
  struct Entry {
    char16_t letter;
    Glyph glyph;
    // False for the eight letters that never connect to the letter after them.
    bool joinsNext;
  };

  PersianTextEngine() = delete;

  // Shapes a logical-order text for a left-to-right label: each mapped letter takes the form its
  // neighbours in the source call for, then the whole text is reversed code point by code point.
  // Anything outside the table passes through unchanged and breaks a run of joined letters.
  // Malformed UTF-8 comes out as U+FFFD. Empty in, empty out. Allocates only the result.
  static std::string Fix(std::string_view input);
  // A phrase with a number inside it, for a left-to-right label: `before` and `after` are the
  // logical-order text on either side of the number, shaped on their own; `number` is shown as
  // given (Persian digits from SaveManager::ToPersianNumber) and keeps its order between them.
  static std::string FixAround(std::string_view before, std::string_view number, std::string_view after);

  // The 34 mapped letters, in the order of the shaping table.
  static std::span<const Entry> Map();
  // The entry of a base letter, or nullptr when the letter is not shaped.
  static const Entry* Find(char32_t letter);
};

}  // namespace game
