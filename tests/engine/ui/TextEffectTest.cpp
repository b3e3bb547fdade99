// Text effects: a shadow draws the label's glyphs once more beneath it, an outline four times,
// shifted by the effect distance, in the effect colour and following the label's own alpha.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"

namespace {

using engine::TextEffect;
using engine::TextEffectStyle;
using engine::Vec2;
using uitest::UiScene;

class TextEffectTest : public UiScene {
 protected:
  engine::Text* Label() {
    auto* t = Add<engine::Text>(Rect("Label", {0.5f, 0.5f}, {600, 120}));
    t->SetText("AB");
    t->fontSize = 40;
    t->color = engine::Color(1, 0.9f, 0.6f, 0.5f);
    return t;
  }
};

TEST_F(TextEffectTest, CopiesLieBeneathTheGlyphsShiftedAndInTheEffectColour) {
  engine::Text* plain = Label();
  Frame();
  const auto glyphs = plain->mesh().vertices();
  ASSERT_FALSE(glyphs.empty());
  const size_t n = glyphs.size();

  struct Case {
    TextEffectStyle style;
    std::vector<Vec2> offsets;  // in drawing order, before the glyphs themselves
  } cases[] = {{TextEffectStyle::Shadow, {{3, -4}}},
               {TextEffectStyle::Outline, {{3, -4}, {3, 4}, {-3, -4}, {-3, 4}}}};
  for (const Case& c : cases) {
    engine::Text* label = Label();
    auto* fx = label->gameObject().AddComponent<TextEffect>();
    fx->style = c.style;
    fx->effectColor = engine::Color(0, 0, 0, 0.8f);
    fx->effectDistance = {3, -4};
    Frame();
    const auto& v = label->mesh().vertices();
    ASSERT_EQ(v.size(), n * (c.offsets.size() + 1));
    for (size_t k = 0; k < c.offsets.size(); ++k)
      for (size_t i = 0; i < n; ++i) {
        const auto& copy = v[k * n + i];
        EXPECT_FLOAT_EQ(copy.position.x, glyphs[i].position.x + c.offsets[k].x) << k << " " << i;
        EXPECT_FLOAT_EQ(copy.position.y, glyphs[i].position.y + c.offsets[k].y) << k << " " << i;
        EXPECT_FLOAT_EQ(copy.color.r, 0);
        EXPECT_FLOAT_EQ(copy.color.a, 0.8f * 0.5f);  // the effect's alpha times the label's
      }
    // The glyphs themselves come last, so they are drawn over their copies.
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(v[c.offsets.size() * n + i].position, glyphs[i].position);
      EXPECT_EQ(v[c.offsets.size() * n + i].color, glyphs[i].color);
    }
    size_t indices = 0;
    for (const auto& run : label->mesh().submeshes()) indices += run.indexCount;
    EXPECT_EQ(indices, plain->mesh().indices().size() * (c.offsets.size() + 1));

    // Switched off, the label draws its glyphs alone again.
    fx->SetEnabled(false);
    Frame();
    EXPECT_EQ(label->mesh().vertices().size(), n);
  }
}

}  // namespace
