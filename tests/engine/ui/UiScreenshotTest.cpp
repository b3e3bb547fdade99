// Draws UI offscreen through the GL renderer (SDL's offscreen driver) and checks the pictures:
// a Persian word drawn joined from its presentation forms, a button in its three looks, a slider
// at 0.5 and a scrolled, clipped list. Set PAHPAD_SCREENSHOT_DIR to keep the pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/OffscreenGl.h"

namespace {

using engine::Color;
using engine::Vec2;

constexpr int kW = 540;  // half the reference canvas: UI units are two pixels
constexpr int kH = 960;

class UiScreenshot : public test::OffscreenRenderTest {
 protected:
  UiScreenshot() : OffscreenRenderTest(kW, kH) {}
  void SetUp() override {
    OffscreenRenderTest::SetUp();
    if (HasFatalFailure()) return;
    ui_ = &engine::UiSystem::Install(*engine_);
    engine::GameObject* root = engine_->CreateObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    canvas_ = root->AddComponent<engine::Canvas>();
    auto* bg = Rect("background", Vec2(0.5f), Vec2(0));
    bg->Stretch();
    bg->gameObject().AddComponent<engine::Image>()->color = kBackground;
  }
  engine::RectTransform* Rect(const std::string& name, Vec2 anchor, Vec2 size, Vec2 pos = Vec2(0),
                              engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine_->CreateObject(name, parent ? parent : &canvas_->transform());
    auto* r = go->AddComponent<engine::RectTransform>();
    r->Place(anchor, size, pos);
    return r;
  }
  // The pixel under a point of the 1080 x 1920 canvas.
  Color At(Vec2 ui) const {
    return OffscreenRenderTest::At(static_cast<int>(ui.x * kW / 1080.0f),
                                   static_cast<int>(ui.y * kH / 1920.0f))
        .WithAlpha(1);
  }
  static void ExpectColor(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.03f) << what;
    EXPECT_NEAR(got.g, want.g, 0.03f) << what;
    EXPECT_NEAR(got.b, want.b, 0.03f) << what;
  }

  static constexpr Color kBackground{0.9f, 0.9f, 0.85f, 1};
  engine::UiSystem* ui_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
};

TEST_F(UiScreenshot, PersianWordFromPresentationFormsIsDrawnJoined) {
  auto* r = Rect("label", Vec2(0.5f), Vec2(1000, 400));
  auto* label = r->gameObject().AddComponent<engine::Text>();
  label->SetText("\uFEA9\uFE8E\uFB59\uFEEC\uFB58");  // "پهپاد" in visual order
  label->fontSize = 220;
  label->fontStyle = engine::FontStyle::Bold;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = Color::Black();
  Frame("ui_persian_label.png");

  // Ink bounds, and the longest unbroken run of ink on one row: a joined word has a baseline
  // stroke running through most of it, five separate letters would not.
  int minX = width_, maxX = -1, longest = 0;
  for (int y = 0; y < height_; ++y) {
    int run = 0;
    for (int x = 0; x < width_; ++x) {
      const uint8_t* p =
          &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
      const bool ink = p[0] < 100;
      if (ink) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        longest = std::max(longest, ++run);
      } else {
        run = 0;
      }
    }
  }
  ASSERT_GT(maxX, minX) << "nothing drawn";
  EXPECT_GT(maxX - minX, 150) << "the word is drawn large";
  // The joined part spans the letters from pe to the final alef (all but the isolated dal): its
  // baseline stroke runs through nearly half the word on one row (the medial heh dips below it);
  // five separate letters would leave runs no longer than the widest letter, a quarter of it.
  EXPECT_GT(longest, (maxX - minX) * 45 / 100) << "letters are not joined";
}

TEST_F(UiScreenshot, ButtonInItsThreeLooks) {
  const Color base{0.2f, 0.5f, 0.9f, 1};
  engine::Button* buttons[3];
  const char* names[3] = {"normal", "pressed", "disabled"};
  for (int i = 0; i < 3; ++i) {
    auto* r = Rect(names[i], Vec2(0.5f), Vec2(600, 200), Vec2(0, 500 - 500.0f * static_cast<float>(i)));
    auto* img = r->gameObject().AddComponent<engine::Image>();
    img->color = base;
    buttons[i] = r->gameObject().AddComponent<engine::Button>();
    buttons[i]->colors.fadeDuration = 0;
    auto* tr = Rect("label", Vec2(0.5f), Vec2(600, 200), Vec2(0), &r->transform());
    auto* t = tr->gameObject().AddComponent<engine::Text>();
    t->SetText(names[i]);
    t->fontSize = 70;
    t->alignment = engine::TextAnchor::MiddleCenter;
  }
  buttons[2]->interactable = false;
  // Hold a finger on the middle button.
  engine_->input().PointerDown(0, Vec2(540, 960) * 0.5f);
  engine_->Step(1.0f / 60.0f);
  Frame("ui_button_looks.png");
  ASSERT_TRUE(buttons[1]->isPressed());
  const Vec2 probe(540 - 250, 0);  // left part of each button, clear of its label
  ExpectColor(At(probe + Vec2(0, 1460)), base, "normal");
  ExpectColor(At(probe + Vec2(0, 960)), base * 0.784f, "pressed");
  const Color disabled = Lerp(kBackground, base * 0.784f, 0.5f);
  ExpectColor(At(probe + Vec2(0, 460)), disabled, "disabled, half transparent");
}

TEST_F(UiScreenshot, SliderAtHalf) {
  auto* r = Rect("slider", Vec2(0.5f), Vec2(800, 80));
  r->gameObject().AddComponent<engine::Image>()->color = {0.3f, 0.3f, 0.3f, 1};
  auto* area = Rect("fill area", Vec2(0.5f), Vec2(0), Vec2(0), &r->transform());
  area->Stretch();
  auto* fill = Rect("fill", Vec2(0), Vec2(0), Vec2(0), &area->transform());
  fill->gameObject().AddComponent<engine::Image>()->color = {1, 0.6f, 0, 1};
  auto* handle = Rect("handle", Vec2(0), Vec2(60, 120), Vec2(0), &area->transform());
  handle->gameObject().AddComponent<engine::Image>()->color = Color::White();
  auto* slider = r->gameObject().AddComponent<engine::Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->SetValue(0.5f);
  Frame("ui_slider_half.png");
  ExpectColor(At({140 + 100, 960}), {1, 0.6f, 0, 1}, "filled quarter");
  ExpectColor(At({140 + 700, 960}), {0.3f, 0.3f, 0.3f, 1}, "empty three quarters");
  ExpectColor(At({540, 960 + 50}), Color::White(), "handle at the middle");
}

TEST_F(UiScreenshot, ScrolledListIsClippedToItsViewport) {
  auto* view = Rect("view", Vec2(0.5f), Vec2(700, 1000));
  view->gameObject().AddComponent<engine::Image>()->color = {0.15f, 0.15f, 0.2f, 1};
  view->gameObject().AddComponent<engine::RectMask>();
  auto* content = Rect("content", Vec2(0.5f, 1), Vec2(700, 0), Vec2(0), &view->transform());
  content->pivot = Vec2(0.5f, 1);
  auto* group = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  group->spacing = 20;
  group->padding = {20, 20, 20, 20};
  group->controlChildWidth = true;
  group->fitContentSize = true;
  const Color colors[2] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 0.4f, 1}};
  for (int i = 0; i < 20; ++i) {
    auto* item = Rect("item", Vec2(0.5f), Vec2(100, 160), Vec2(0), &content->transform());
    item->gameObject().AddComponent<engine::Image>()->color = colors[i % 2];
    auto* tr = Rect("label", Vec2(0.5f), Vec2(600, 160), Vec2(0), &item->transform());
    auto* t = tr->gameObject().AddComponent<engine::Text>();
    t->SetText("Item " + std::to_string(i + 1));
    t->fontSize = 60;
    t->alignment = engine::TextAnchor::MiddleLeft;
    t->color = Color::Black();
  }
  auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  engine_->Step(1.0f / 60.0f);
  // Content: 20 items of 160 with 19 gaps of 20 and padding 20 + 20 = 3620; range 2620.
  scroll->SetVerticalNormalizedPosition(0.5f);
  Frame("ui_scrolled_list.png");
  EXPECT_NEAR(content->anchoredPosition.y, 1310, 0.5f);
  // The viewport's top edge (y 1460) cuts item 8 (index 7): 1310 - 20 - 7 * 180 = 30 units of it
  // hang above the edge, so 130 show.
  ExpectColor(At({540 - 300, 1460 - 60}), colors[7 % 2], "item 8 at the top");
  ExpectColor(At({540 - 300, 1460 - 150}), {0.15f, 0.15f, 0.2f, 1}, "gap below item 8");
  ExpectColor(At({540 - 300, 1460 - 200}), colors[8 % 2], "item 9 below it");
  ExpectColor(At({540 - 300, 1460 + 40}), kBackground, "items above the viewport are clipped");
  ExpectColor(At({540 - 300, 460 - 40}), kBackground, "and below it");
}

}  // namespace
