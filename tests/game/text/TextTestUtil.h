#pragma once
// Texts written as code points, so that expectations read like the shaping table.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/text/Utf8.h"

namespace test {

inline std::string U(std::initializer_list<char32_t> codePoints) {
  std::string s;
  for (char32_t cp : codePoints) {
    char bytes[4];
    s.append(bytes, game::utf8::Encode(cp, bytes));
  }
  return s;
}

inline std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t pos = 0; pos < s.size();) out.push_back(game::utf8::Decode(s, pos));
  return out;
}

}  // namespace test
