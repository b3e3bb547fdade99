// Hit testing and the event system: the top-most target takes the press, fade groups that do not
// block let it through, clicks need a release over the same control, drags cancel clicks, and each
// finger is its own pointer.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;
using uitest::UiScene;

class Events : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    auto* r = Rect("button", Vec2(0.5f), Vec2(300, 100));
    Add<engine::Image>(r);
    button = Add<engine::Button>(r);
    button->onClick.AddListener([this] { ++clicks; });
    Frame();
  }
  engine::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(Events, TapOnAButtonClicksItOnce) {
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  Tap({540 + 140, 960 + 40});  // inside, near the corner
  EXPECT_EQ(clicks, 2);
  Tap({540 + 160, 960});  // outside
  EXPECT_EQ(clicks, 2);
}

namespace {
// A second listener on the button's object, as press feedback sits beside a button.
class PressFeedback : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
 public:
  int downs = 0, ups = 0;
  void OnPointerDown(engine::PointerEventData&) override { ++downs; }
  void OnPointerUp(engine::PointerEventData&) override { ++ups; }
};
}  // namespace

TEST_F(Events, EveryHandlerOnThePressedObjectHearsThePress) {
  auto* feedback = button->gameObject().AddComponent<PressFeedback>();  // listed after the button
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(feedback->downs, 1);
  EXPECT_EQ(feedback->ups, 1);
}

TEST_F(Events, PressAndReleaseInOneFrameStillClicks) {
  Down({540, 960});
  Up({540, 960});
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, ReleaseOutsideThePressedButtonDoesNotClick) {
  Down({540, 960});
  Frame();
  Move({540, 1300});
  Frame();
  Up({540, 1300});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());
}

TEST_F(Events, NonInteractableButtonIgnoresTaps) {
  button->interactable = false;
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentState(), engine::Selectable::State::Disabled);
  // It still covers what lies behind.
  EXPECT_TRUE(events->IsPointerOverUI());
}

TEST_F(Events, TopMostTargetTakesThePress) {
  auto* cover = Rect("cover", Vec2(0.5f), Vec2(400, 400));
  Add<engine::Image>(cover);  // drawn after the button, so above it
  Frame();
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  // A label does not catch touches by default: the button under it still does.
  cover->gameObject().SetActive(false);
  auto* label = Rect("label", Vec2(0.5f), Vec2(400, 400));
  Add<engine::Text>(label)->SetText("OK");
  Frame();
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, FadeGroupThatDoesNotBlockLetsTouchesThrough) {
  auto* overlay = Rect("overlay", Vec2(0.5f), Vec2(1080, 1920));
  Add<engine::Image>(overlay);
  auto* group = Add<engine::CanvasGroup>(overlay);
  Frame();
  Move({540, 960});
  Frame();
  EXPECT_TRUE(events->IsPointerOverUI());
  Tap({540, 960});
  EXPECT_EQ(clicks, 0) << "a blocking overlay takes the tap";

  group->blocksRaycasts = false;
  group->alpha = 0.5f;
  Frame();
  Tap({540, 960});
  EXPECT_EQ(clicks, 1) << "the button behind gets it";
  Move({100, 100});
  Frame();
  EXPECT_FALSE(events->IsPointerOverUI()) << "only the non-blocking overlay is there";
}

TEST_F(Events, NonInteractableGroupDisablesItsControls) {
  auto* group = Add<engine::CanvasGroup>(button->rectTransform());
  group->interactable = false;
  Frame();
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  Frame();
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, PointerOverUiPerFinger) {
  Down({540, 960}, 3);
  Down({100, 100}, 4);
  Frame();
  EXPECT_TRUE(events->IsPointerOverUI(3));
  EXPECT_FALSE(events->IsPointerOverUI(4));
  EXPECT_FALSE(events->IsPointerOverUI(7)) << "no such touch";
  Up({540, 960}, 3);
  Up({100, 100}, 4);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, DragOfAListCancelsTheClickOfItsButton) {
  // A scroll view with the button inside its content.
  auto* view = Rect("view", Vec2(0.5f), Vec2(1080, 1920));
  auto* content = Rect("content", Vec2(0.5f), Vec2(1080, 3000), Vec2(0), &view->transform());
  Add<engine::Image>(view);
  auto* scroll = Add<engine::ScrollRect>(view);
  scroll->content = content;
  scroll->horizontal = false;
  button->transform().SetParent(&content->transform(), false);
  Frame();
  Down({540, 960});
  Frame();
  EXPECT_TRUE(button->isPressed());
  for (int i = 1; i <= 5; ++i) {
    Move({540, 960.0f + 20.0f * static_cast<float>(i)});
    Frame();
  }
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_FALSE(button->isPressed());
  Up({540, 1060});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(content->anchoredPosition.y, 50.0f) << "the content followed the finger";
}

TEST_F(Events, SelectionFollowsPressesAndCanBeCleared) {
  Tap({540, 960});
  EXPECT_EQ(events->currentSelectedGameObject(), &button->gameObject());
  EXPECT_EQ(button->currentState(), engine::Selectable::State::Selected);
  events->SetSelectedGameObject(nullptr);
  Frame();
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(button->currentState(), engine::Selectable::State::Normal);
  Tap({540, 960});
  Tap({100, 100});  // a press on nothing clears it
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(Events, ListenerMayDestroyTheButton) {
  button->onClick.AddListener([this] { e->Destroy(&button->gameObject()); });
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  Frame(2);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(events->IsPointerOverUI());
}

}  // namespace
