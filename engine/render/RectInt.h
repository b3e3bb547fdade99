#pragma once

namespace engine {

// An axis-aligned rectangle of whole pixels: x, y is the corner nearest the origin (bottom left).
struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
  constexpr bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

}  // namespace engine
