// A scene's texts have their glyphs drawn as the scene loads: a hidden label shown in play, or a
// counter that changes, draws no new glyph then.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

class GlyphWarmUpTest : public uitest::UiScene {
 protected:
  // A hidden label, as the mission's warnings and counters wait in the scene.
  engine::Text* HiddenLabel(const std::string& text) {
    engine::RectTransform* r = Rect("Warning", Vec2(0.5f), Vec2(800, 120));
    auto* label = Add<engine::Text>(r);
    label->SetText(text);
    label->fontSize = 48;
    r->gameObject().SetActive(false);
    return label;
  }
  // Shows the label with another number, and says how many glyphs that drew.
  size_t DrawnWhenShown(engine::Text* label, const std::string& text) {
    engine::Font* font = label->activeFont();
    const size_t before = font->rasterizedCount();
    label->gameObject().SetActive(true);
    label->SetText(text);
    Frame();
    return font->rasterizedCount() - before;
  }
};

TEST_F(GlyphWarmUpTest, AHiddenCounterDrawsNothingNewWhenShownWithAnotherNumber) {
  engine::Text* label = HiddenLabel("\uFEE3\uFEB8\uFEE8\uFEAA \u06F1\u06F2");
  ASSERT_NE(label->activeFont(), nullptr);
  EXPECT_GT(ui->WarmUpGlyphs(e->activeScene()), 0u);
  EXPECT_EQ(DrawnWhenShown(label, "\uFEE3\uFEB8\uFEE8\uFEAA \u06F9\u06F8\u06F0"), 0u);
}

TEST_F(GlyphWarmUpTest, WithoutTheWarmUpShowingTheLabelDrawsItsGlyphs) {
  engine::Text* label = HiddenLabel("\uFEE3\uFEB8\uFEE8\uFEAA \u06F1\u06F2");
  ASSERT_NE(label->activeFont(), nullptr);
  EXPECT_GE(DrawnWhenShown(label, "\uFEE3\uFEB8\uFEE8\uFEAA \u06F9\u06F8\u06F0"), 7u);
}

TEST_F(GlyphWarmUpTest, ALoadedSceneHasItsTextsDrawnBeforeItsFirstFrame) {
  e.assets().Write("scenes/scenes.yaml", "scenes: [Hud]\n");
  e.assets().Write("scenes/Hud.yaml",
                   "objects:\n"
                   "  - name: Hud\n"
                   "    components: [{type: RectTransform}, {type: Canvas}]\n"
                   "    children:\n"
                   "      - name: Fuel\n"
                   "        active: false\n"
                   "        components:\n"
                   "          - type: RectTransform\n"
                   "          - {type: Text, text: \"FUEL 100\", fontSize: 40}\n");
  e->scenes().LoadSceneList();
  engine::Font* font = ui->DefaultFont(false);
  ASSERT_NE(font, nullptr);
  const size_t before = font->rasterizedCount();
  e->scenes().LoadSceneNow("Hud");
  // F, U, E, L and the ten digits of each kind, at the one size: drawn at the load.
  EXPECT_GE(font->rasterizedCount() - before, 14u);
}

}  // namespace
