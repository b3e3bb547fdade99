/*
 * Exercises an OverlayContext directly and reads the outcome back from batches() and vertices().
 * BeginScreen comes first in each test, because it sets the pixel size behind screenTransform()
 * and discards what the previous pass collected. DrawTriangles then appends transformed vertices
 * and checked indices, extending the last batch or opening a new one. The tests submit the same
 * quad throughout, so a different result comes from the texture, clip rectangle, matrix or index
 * list.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/OverlayDrawer.h"
#include "engine/render/Texture.h"

namespace {

using engine::OverlayContext;
using engine::OverlayVertex;
using engine::RectInt;

const OverlayVertex kQuad[4] = {{{0, 0, 0}, {0, 0}, engine::Color::White()},
                                {{0, 10, 0}, {0, 1}, engine::Color::White()},
                                {{10, 10, 0}, {1, 1}, engine::Color::White()},
                                {{10, 0, 0}, {1, 0}, engine::Color::White()}};
// Two triangles share the diagonal from corner 0 to corner 2, so one full quad adds 6 indices to a
// batch.
const uint32_t kIdx[6] = {0, 1, 2, 2, 3, 0};

TEST(OverlayContext, ScreenTransformMapsPixelsToClipSpace) {
  OverlayContext ctx;
  ctx.BeginScreen(200, 100);
  engine::Vec4 bl = ctx.screenTransform() * engine::Vec4(0, 0, 0, 1);
  engine::Vec4 tr = ctx.screenTransform() * engine::Vec4(200, 100, 0, 1);
  // Pixel (0, 0) is the bottom left and y grows upwards: on a 200 x 100 screen, (200, 100) lands
  // on (1, 1) in clip space.
  EXPECT_EQ(engine::Vec2(bl), engine::Vec2(-1, -1));
  EXPECT_EQ(engine::Vec2(tr), engine::Vec2(1, 1));
  EXPECT_EQ(ctx.camera(), nullptr);
  EXPECT_EQ(ctx.screenWidth(), 200);
}

TEST(OverlayContext, ConsecutiveDrawsShareABatchUntilTextureOrClipChanges) {
  auto a = engine::Texture::Create(1, 1), b = engine::Texture::Create(1, 1);
  RectInt clip{0, 0, 5, 5}, other{1, 0, 5, 5};
  struct Step {
    const engine::Texture* tex;
    const RectInt* clip;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    size_t batches;
  };
  const Case cases[] = {
      {"same texture, no clip", {{a.get(), nullptr}, {a.get(), nullptr}, {a.get(), nullptr}}, 1},
      {"white then textured", {{nullptr, nullptr}, {a.get(), nullptr}}, 2},
      {"texture changes back", {{a.get(), nullptr}, {b.get(), nullptr}, {a.get(), nullptr}}, 3},
      {"same clip rectangle", {{a.get(), &clip}, {a.get(), &clip}}, 1},
      {"clip moves", {{a.get(), &clip}, {a.get(), &other}}, 2},
      {"clip on and off", {{a.get(), &clip}, {a.get(), nullptr}}, 2},
  };
  for (const Case& c : cases) {
    OverlayContext ctx;
    ctx.BeginScreen(100, 100);
    engine::Mat4 shift = ctx.screenTransform();
    for (const Step& s : c.steps) {
      ctx.DrawTriangles(s.tex, shift, kQuad, kIdx, s.clip);
      shift = glm::translate(shift, engine::Vec3(20, 0, 0));  // transforms never split a batch
    }
    EXPECT_EQ(ctx.batches().size(), c.batches) << c.name;
    uint32_t total = 0;
    for (auto& batch : ctx.batches()) total += batch.indexCount;
    // Merging must not lose geometry: three draws of the quad give 18 indices, whether they end up
    // in one batch or three.
    EXPECT_EQ(total, 6 * c.steps.size()) << c.name;
  }
}

TEST(OverlayContext, VerticesAreTransformedAndBadTrianglesDropped) {
  OverlayContext ctx;
  ctx.BeginScreen(10, 10);
  const uint32_t idx[] = {0, 1, 2, 0, 1, 9, 2, 3};  // one good triangle, one out of range, a tail
  ctx.DrawTriangles(nullptr, ctx.screenTransform(), kQuad, idx, nullptr);
  ASSERT_EQ(ctx.batches().size(), 1u);
  EXPECT_EQ(ctx.batches()[0].indexCount, 3u);
  // Corner 2 is pixel (10, 10), the top right of this 10 x 10 screen, so the stored position is
  // already in clip space.
  EXPECT_EQ(engine::Vec2(ctx.vertices()[2].position), engine::Vec2(1, 1));
  // A second pass starts empty.
  ctx.BeginScreen(10, 10);
  EXPECT_TRUE(ctx.batches().empty());
  EXPECT_TRUE(ctx.vertices().empty());
}

}  // namespace
