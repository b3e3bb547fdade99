#pragma once
// What a picture draws near its edges: a picture cut by its own border (a wing tip, a laurel
// leaf) has covered pixels there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace test {

struct EdgeCover {
  int covered = 0;
  std::string first;  // "(x, y)" of the first covered pixel, rows as the texture keeps them
};

// The pixels with any coverage within band pixels of the picture's edges.
inline EdgeCover CoveredNearTheEdges(const engine::Texture& texture, int band) {
  const uint8_t* px = texture.pixels();
  const int w = texture.width(), h = texture.height();
  EdgeCover cover;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool nearEdge = x < band || y < band || x >= w - band || y >= h - band;
      if (!nearEdge || px[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0) continue;
      if (cover.covered++ == 0) cover.first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return cover;
}

}  // namespace test
