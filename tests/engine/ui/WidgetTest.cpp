// Controls: slider values and fill, toggles, a sprite-swapping button, scroll positions, the
// input field's typing and its validation hook, animator triggers on real time, graphics that fill
// their own vertices, and the sprite descriptions that slice pictures.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiMesh.h"

namespace {

using engine::Vec2;
using uitest::UiScene;

// The slider is 800 units wide and centred on a 1080-unit screen, so it spans x 140 to 940.
// Touches below are written as 140 plus the distance along it, and a value shows as the same share
// of 800 in the fill's width.
TEST_F(UiScene, SliderShowsItsValueAndFollowsTheFinger) {
  auto* r = Rect("slider", Vec2(0.5f), Vec2(800, 60));
  auto* area = Rect("fill area", Vec2(0.5f), Vec2(0), Vec2(0), &r->transform());
  area->Stretch();
  auto* fill = Rect("fill", Vec2(0), Vec2(0), Vec2(0), &area->transform());
  fill->pivot = Vec2(0);
  Add<engine::Image>(fill);
  Add<engine::Image>(r);
  auto* slider = Add<engine::Slider>(r);
  slider->fillRect = fill;
  slider->minValue = 10;
  slider->maxValue = 20;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  slider->value = 15;  // a direct write shows without an event
  // 15 is halfway between 10 and 20, so the fill must be half of 800 wide. The listener was added
  // before the write, so an empty list shows that writing the field raises no event.
  Frame();
  EXPECT_NEAR(fill->size().x, 400, 1e-3f);
  EXPECT_TRUE(seen.empty());

  slider->SetValue(99);  // clamped
  EXPECT_EQ(slider->value, 20);
  ASSERT_EQ(seen.size(), 1u);

  // 200 of 800 units is 0.25 of the track, and 10 + 0.25 * 10 = 12.5.
  Down({140 + 200, 960});  // a quarter of the way along
  Frame();
  EXPECT_NEAR(slider->value, 12.5f, 1e-3f);
  Move({140 + 600, 960});
  Frame();
  // 700 / 800 = 0.875, so the value is 10 + 8.75 = 18.75. The fill, checked after the finger
  // lifts, is still 700 wide: letting go does not move the value.
  Move({140 + 700, 960});
  Frame();
  EXPECT_NEAR(slider->value, 18.75f, 1e-3f);
  Up({140 + 700, 960});
  Frame();
  EXPECT_NEAR(fill->size().x, 700, 1e-3f);

  // With whole numbers on, 13.6 goes to the nearest integer, 14, and is not cut down to 13.
  slider->wholeNumbers = true;
  slider->SetValue(13.6f);
  EXPECT_EQ(slider->value, 14);
}

TEST_F(UiScene, ToggleFlipsOnTapAndShowsItsCheck) {
  auto* r = Rect("toggle", Vec2(0.5f), Vec2(100, 100));
  Add<engine::Image>(r);
  auto* check = Add<engine::Image>(Rect("check", Vec2(0.5f), Vec2(60, 60), Vec2(0), &r->transform()));
  auto* toggle = Add<engine::Toggle>(r);
  toggle->graphic = check;
  toggle->isOn = false;  // set before listening: no event
  // This local counter hides the fixture's pointer of the same name for the rest of the test.
  int events = 0;
  bool last = false;
  toggle->onValueChanged.AddListener([&](bool on) {
    ++events;
    last = on;
  });
  Frame();
  // The check is hidden by its tint's alpha, so its object stays in place in both states and the
  // test reads the alpha to tell them apart.
  EXPECT_EQ(events, 0);
  EXPECT_EQ(check->tint().a, 0);
  Tap({540, 960});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(last);
  EXPECT_EQ(check->tint().a, 1);
  // The toggle goes back to off here, yet the count stays at 1 from the tap.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(events, 1);
}

// A settings-style button: code gives it its "open" picture when clicked, which is also its pressed
// picture, and disables it for a moment.
TEST_F(UiScene, SpriteSwapShowsEachLookAndTakesASpriteGivenByCodeAsItsNormalOne) {
  // Each call makes a separate sprite, so the checks can tell the pictures apart by address
  // although all of them are blank 8 x 8 textures.
  auto picture = [] { return engine::Sprite::Create(engine::Texture::Create(8, 8)); };
  const auto closed = picture(), open = picture(), disabled = picture();
  auto* r = Rect("button", Vec2(0.5f), Vec2(100, 100));
  auto* image = Add<engine::Image>(r);
  image->SetSprite(closed);
  auto* button = Add<engine::Button>(r);
  button->transition = engine::SelectableTransition::SpriteSwap;
  button->spriteState.pressedSprite.asset = open;
  button->spriteState.disabledSprite.asset = disabled;
  // The handler runs while the release is being handled, and both of its changes must show by the
  // end of that same frame: the disabled picture covers the one it has just set.
  button->onClick.AddListener([&] {
    image->SetSprite(open);
    button->interactable = false;
  });
  Frame();
  EXPECT_EQ(closed.get(), image->sprite.get());
  Down({540, 960});
  Frame();
  EXPECT_EQ(open.get(), image->sprite.get());  // pressed
  Up({540, 960});
  Frame();
  EXPECT_EQ(disabled.get(), image->sprite.get());
  // Since open is also the pressed picture, this step proves that a sprite set by code replaces
  // the remembered normal one even when it matches another look. Going back to closed would mean
  // the button had kept its first picture.
  button->interactable = true;
  Frame();
  EXPECT_EQ(open.get(), image->sprite.get());  // the picture code gave, not the one before
  // Swapping sprites leaves the colour alone, so the tint is still plain white.
  EXPECT_EQ(engine::Color::White(), image->tint());
}

// A kit button: its picture changes with each look and its colour still comes from its colour
// block (the pressed picture under the pressed colour, the disabled one under the disabled colour).
TEST_F(UiScene, ColorTintAndSpriteSwapChangesPictureAndColourTogether) {
  auto picture = [] { return engine::Sprite::Create(engine::Texture::Create(8, 8)); };
  const auto raised = picture(), sunk = picture(), flat = picture();
  auto* r = Rect("button", Vec2(0.5f), Vec2(100, 100));
  auto* image = Add<engine::Image>(r);
  image->SetSprite(raised);
  auto* button = Add<engine::Button>(r);
  button->transition = engine::SelectableTransition::ColorTintAndSpriteSwap;
  button->spriteState.pressedSprite.asset = sunk;
  button->spriteState.disabledSprite.asset = flat;
  const engine::Color green{0.2f, 0.6f, 0.3f, 1}, darker{0.1f, 0.3f, 0.15f, 1}, grey{0.4f, 0.4f, 0.4f, 1};
  button->colors.normalColor = green;
  button->colors.selectedColor = green;  // the button stays selected after its tap
  button->colors.pressedColor = darker;
  button->colors.disabledColor = grey;
  // Without a fade the tint reaches its target within one frame, which lets the checks below
  // compare colours exactly.
  button->colors.fadeDuration = 0;
  Frame();
  EXPECT_EQ(raised.get(), image->sprite.get());
  EXPECT_EQ(green, image->tint());
  Down({540, 960});
  Frame();
  EXPECT_EQ(sunk.get(), image->sprite.get());
  EXPECT_EQ(darker, image->tint());
  Up({540, 960});
  // The release and the disabling fall in the same frame, so the disabled look has to win over the
  // normal and selected ones.
  button->interactable = false;
  Frame();
  EXPECT_EQ(flat.get(), image->sprite.get());
  EXPECT_EQ(grey, image->tint());
  // No code set a sprite this time, so enabling the button brings back the raised picture it
  // started with.
  button->interactable = true;
  Frame();
  EXPECT_EQ(raised.get(), image->sprite.get());
  EXPECT_EQ(green, image->tint());
}

TEST_F(UiScene, ScrollViewNormalisedPositions) {
  auto* view = Rect("view", Vec2(0.5f), Vec2(600, 1000));
  // Anchor and pivot are both at the top edge, so anchoredPosition.y is 0 when the tops line up
  // and grows as the content moves up.
  auto* content = Rect("content", Vec2(0.5f, 1), Vec2(600, 3000), Vec2(0), &view->transform());
  content->pivot = Vec2(0.5f, 1);
  Add<engine::Image>(view);
  auto* scroll = Add<engine::ScrollRect>(view);
  scroll->content = content;
  scroll->horizontal = false;
  Frame();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "top of the content shows";
  // Position 1 is the top and 0 the bottom. The range is 3000 - 1000 = 2000, so y = (1 - position)
  // * 2000: 0 gives 2000, and 0.25 gives 1500.
  scroll->SetVerticalNormalizedPosition(0);
  Frame();
  EXPECT_NEAR(content->anchoredPosition.y, 2000, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  Frame();
  EXPECT_NEAR(content->anchoredPosition.y, 1500, 1e-3f);
  // Content shorter than the view has nowhere to scroll: it stays at the top edge.
  content->sizeDelta.y = 500;
  content->anchoredPosition.y = 0;
  Frame();
  scroll->SetVerticalNormalizedPosition(0.3f);
  // Half a second of frames, so that a slow drift away from the edge would show as well as a jump.
  Frame(30);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
}

TEST_F(UiScene, ScrollViewFlingSlowsDownAndElasticEdgeSpringsBack) {
  auto* view = Rect("view", Vec2(0.5f), Vec2(600, 1000));
  auto* content = Rect("content", Vec2(0.5f, 1), Vec2(600, 3000), Vec2(0), &view->transform());
  content->pivot = Vec2(0.5f, 1);
  Add<engine::Image>(view);
  auto* scroll = Add<engine::ScrollRect>(view);
  scroll->content = content;
  Frame();
  // Fling upwards: 60 px a frame.
  Down({540, 700});
  Frame();
  // Eight moves of 60 take the finger from 700 to 1180. At 60 frames a second that is 3600 units
  // per second, far above the 1000 asked of the release speed below.
  for (int i = 1; i <= 8; ++i) {
    Move({540, 700.0f + 60.0f * static_cast<float>(i)});
    Frame();
  }
  Up({540, 1180});
  Frame();
  // Position and speed are noted after the release, so whatever the content travels beyond this
  // comes from inertia and not from the finger.
  const float released = content->anchoredPosition.y;
  const float v0 = scroll->velocity.y;
  EXPECT_GT(v0, 1000.0f);
  Frame(30);
  EXPECT_GT(content->anchoredPosition.y, released + 100) << "inertia carries on";
  EXPECT_LT(scroll->velocity.y, v0 * 0.5f);
  // Pulled past the top, it springs back to the edge.
  content->anchoredPosition.y = -300;
  // Stopping first keeps leftover fling speed out of the return, so the elastic edge alone has to
  // bring the content back within two seconds.
  scroll->StopMovement();
  Frame(120);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1.0f);
}

// Puts an input field with its label at the middle of the screen, 800 x 100, and records what its
// events deliver: each changed text in order, and the last one submitted. The field starts without
// focus, so a test must tap it before typing.
class InputFieldTest : public UiScene {
 protected:
  void SetUp() override {
    // The base set-up comes first because it makes the canvas that Rect puts its objects under.
    UiScene::SetUp();
    auto* r = Rect("field", Vec2(0.5f), Vec2(800, 100));
    Add<engine::Image>(r);
    label = Add<engine::Text>(Rect("text", Vec2(0.5f), Vec2(780, 90), Vec2(0), &r->transform()));
    field = Add<engine::InputField>(r);
    field->textComponent = label;
    field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    field->onSubmit.AddListener([this](const std::string& t) { submitted = t; });
    Frame();
  }
  // Hands over the whole string as one delivery and steps a frame so the field can take it in.
  void Type(const std::string& s) {
    ui->textInput().PushText(s);
    Frame();
  }
  engine::InputField* field = nullptr;
  engine::Text* label = nullptr;
  std::vector<std::string> changes;
  std::string submitted;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndGoesToTheLabel) {
  // Text that arrives without focus is dropped, not saved up: after the tap the field holds "abc"
  // with nothing before it.
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  Tap({540, 960});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(ui->textInput().active());
  Type("ab");
  Type("c");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(label->text(), "abc");
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc"}));
  // Both keys wait for the same frame and act in order: Left moves the caret from 3 to 2, then
  // Backspace removes the "b" before it, leaving "ac" with the caret at 1.
  ui->textInput().PushKey(engine::TextKey::Left);
  ui->textInput().PushKey(engine::TextKey::Backspace);
  Frame();
  EXPECT_EQ(field->text(), "ac");
  EXPECT_EQ(field->caretPosition(), 1);
  // Return submits, and also ends editing and switches the text input off.
  ui->textInput().PushKey(engine::TextKey::Return);
  Frame();
  EXPECT_EQ(submitted, "ac");
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(ui->textInput().active());
}

TEST_F(InputFieldTest, ValidationHookFiltersAndChangesCharacters) {
  // Persian letters (U+0622..U+06CC) and spaces only; Arabic yeh becomes Persian yeh.
  std::vector<int> indices;
  field->onValidateInput = [&](const std::string&, int index, char32_t c) -> char32_t {
    indices.push_back(index);
    // This test must come before the range check: U+064A lies inside U+0622..U+06CC and would
    // otherwise pass unchanged. Returning 0 refuses a character.
    if (c == 0x064A) return 0x06CC;
    if ((c >= 0x0622 && c <= 0x06CC) || c == U' ') return c;
    return 0;
  };
  field->characterLimit = 4;
  Tap({540, 960});
  Type("\u0633a1\u0644\u064A");  // س a 1 ل ي
  EXPECT_EQ(field->text(), "\u0633\u0644\u06CC");
  // The index is the place the character would take, counted in characters and not bytes. Seen
  // goes in at 0; "a" and "1" are refused at 1, so lam is offered 1 again; yeh gets 2.
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 1, 2}));
  EXPECT_EQ(changes.size(), 1u) << "one change per delivery";
  // Three letters are in already, so the space is the fourth and both meems are dropped.
  Type(" \u0645\u0645");  // the limit stops at four
  EXPECT_EQ(field->text(), "\u0633\u0644\u06CC ");
}

TEST_F(InputFieldTest, TapElsewhereEndsEditing) {
  // The starting mark tells "never called" apart from a call with empty text.
  std::string ended = "-";
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  Tap({540, 960});
  Type("x");
  // The field covers y 910 to 1010, so this tap lands well outside it.
  Tap({540, 200});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "x");
}

TEST_F(UiScene, AnimatorTriggersPlayOnRealTimeWhileTheGameIsFrozen) {
  auto* panel = Rect("panel", Vec2(0.5f), Vec2(400, 400));
  auto* anim = Add<engine::UiAnimator>(panel);
  engine::UiAnimationClip show;
  show.name = "Show";
  // Each key is a time in seconds and a value. Alpha uses just the first component of its value.
  show.scale = {{0, {0, 0, 1}}, {0.5f, {1, 1, 1}}};
  show.alpha = {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}};
  anim->clips.push_back(show);
  e->time().timeScale = 0;
  anim->SetTrigger("Show");
  EXPECT_EQ(panel->transform().localScale().x, 0) << "the first frame shows at once";
  // Halfway through the 0.5 s scale, while the 0.25 s alpha track has already finished. The test
  // adds no CanvasGroup, so the animator must have supplied the one that carries the alpha.
  Frame(15);  // 0.25 s
  EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 0.02f);
  ASSERT_NE(panel->GetComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_NEAR(panel->GetComponent<engine::CanvasGroup>()->alpha, 1, 1e-4f);
  // 35 frames in all, about 0.58 s, is past the last key: the clip has stopped and the scale rests
  // on exactly 1.
  Frame(20);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(panel->transform().localScale().x, 1);

  engine::LogCapture log;
  // An unknown trigger is reported the first time; repeating the same name adds no second warning.
  anim->SetTrigger("Nope");
  anim->SetTrigger("Nope");
  EXPECT_EQ(log.warnings(), 1);
}

TEST_F(UiScene, MeshGraphicRebuildsWhenMarkedBeforeTheCanvasDraws) {
  auto* mesh = Add<engine::UiMesh>(Rect("particles", Vec2(0.5f), Vec2(100, 100)));
  int quads = 1;
  // The fill reads quads by reference each time it runs, so changing the variable changes the next
  // rebuild but does not itself ask for one.
  mesh->SetFill([&](engine::VertexHelper& vh, const engine::Rect&) {
    for (int i = 0; i < quads; ++i)
      vh.AddQuad(Vec2(i), Vec2(i + 1), Vec2(0), Vec2(1), engine::Color::White());
  });
  // Marking the graphic here, just before the canvases draw, must still lead to a rebuild in that
  // same frame.
  ui->onWillRenderCanvases.AddListener([&] { mesh->SetVerticesDirty(); });
  Frame();
  EXPECT_EQ(mesh->mesh().vertices().size(), 4u);
  quads = 3;
  Frame();
  // Three quads of 4 vertices and 6 indices make 12 and 18. The single quad from the frame before
  // is gone, or there would be 16 vertices.
  EXPECT_EQ(mesh->mesh().vertices().size(), 12u);
  EXPECT_EQ(mesh->mesh().indices().size(), 18u);
}

// A picture's .sprite.yaml beside it slices it; a broken one is logged with its line and the
// sprite shows the whole picture (96 x 96), unsliced.
TEST_F(UiScene, ASpriteDescriptionSlicesThePictureAndABrokenOneShowsItWhole) {
  struct Case {
    const char* name;
    const char* description;
    engine::Vec4 rect, border;
    const char* warning;  // nullptr: none
  };
  const engine::Vec4 whole(0, 0, 96, 96), none(0);
  // The numbers in the "Part" case all differ, so a mixed-up order would show. In "ShortBorder"
  // the rect is valid and only the border is broken, yet the rect is given up too: a description
  // counts as a whole or not at all.
  const Case cases[] = {
      {"Sliced", "border: [32, 32, 32, 32]\n", whole, engine::Vec4(32), nullptr},
      {"Part", "rect: [8, 16, 40, 48]\nborder: [4, 5, 6, 7]\n", engine::Vec4(8, 16, 40, 48),
       engine::Vec4(4, 5, 6, 7), nullptr},
      {"ShortBorder", "rect: [8, 16, 40, 48]\nborder: [1, 2]\n", whole, none,
       "ui/ShortBorder.png.sprite.yaml:2: expected a list of 4 numbers; the sprite shows the whole picture"},
      {"List", "- 32\n", whole, none, "ui/List.png.sprite.yaml:1: a sprite description is a map"},
  };
  std::filesystem::create_directories(e.assets().path() / "ui");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case has a picture name of its own, so one case cannot be handed the sprite loaded for
    // another.
    const std::string picture = std::string("ui/") + c.name + ".png";
    std::filesystem::copy_file(PAHPAD_SOURCE_DIR "/assets/sprites/settings/button_normal.png",
                               e.assets().path() / picture);
    e.assets().Write(picture + ".sprite.yaml", c.description);
    // Capture starts just before the load, so the log holds this case's messages alone.
    engine::LogCapture log;
    const auto sprite = e->assets().Load<engine::Sprite>(picture);
    // A broken description must still yield a sprite, not a failed load.
    ASSERT_TRUE(sprite);
    EXPECT_EQ(c.rect, sprite->rect);
    EXPECT_EQ(c.border, sprite->border);
    if (c.warning)
      EXPECT_TRUE(log.Contains(c.warning)) << log.text();
    else
      EXPECT_EQ(0, log.warnings()) << log.text();
  }
}

}  // namespace
