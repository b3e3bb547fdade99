// The main menu: panel slides and their directions, tab looks, the launch hide and restore, the
// opening that plays once per run, and the locked-button helper.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/RecordingVibrator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModule.h"
#include "game/effects/MobileDepthOfField.h"
#include "game/feedback/HapticManager.h"
#include "game/menus/LockedButtonHelper.h"
#include "game/menus/MenuEvents.h"
#include "game/menus/MenuManager.h"
#include "support/TestEngine.h"

namespace {

using engine::Vec2;
using game::MenuManager;

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameComponents();
    auto v = std::make_unique<engine::RecordingVibrator>();
    vibrator = v.get();
    engine::Vibrator::Install(*e, std::move(v));
    e->CreateObject("Haptics")->AddComponent<game::HapticManager>();
    engine::GameObject* cam = e->CreateObject("Camera");
    dof = cam->AddComponent<game::MobileDepthOfField>();
    dof->dofMaterial.asset = engine::Material::Create(nullptr, "DepthOfField");
    e->run().Get<game::MenuRunState>().hasSeenIntro = true;
  }

  // A menu of five panels and five tabs, a tab bar laid out at (0, 40) and a top bar.
  MenuManager* MakeMenu() {
    engine::GameObject* root = e->CreateObject("Menu");
    root->SetActive(false);  // fields first, then the menu wakes
    menu = root->AddComponent<MenuManager>();
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* p = e->CreateObject("Panel" + std::to_string(i), &root->transform());
      game::MenuPanel panel;
      panel.panelRect = p->AddComponent<engine::RectTransform>();
      // Differs from the side positions at x = -1500 and 1500, so a panel hidden for a launch can
      // be told from one that slid away.
      panel.hiddenPosition = Vec2(0, -2000);
      menu->panels.push_back(panel);
      engine::GameObject* t = e->CreateObject("Tab" + std::to_string(i), &root->transform());
      t->AddComponent<engine::RectTransform>();
      menu->tabButtons.push_back(t->AddComponent<engine::Button>());
    }
    engine::GameObject* tabs = e->CreateObject("Tabs", &root->transform());
    menu->bottomTabsRoot = tabs->AddComponent<engine::RectTransform>();
    // A place other than the origin proves that the menu returns the bar to where it was laid out;
    // the top bar's x of 20 serves the same end.
    menu->bottomTabsRoot->anchoredPosition = Vec2(0, 40);
    engine::GameObject* top = e->CreateObject("TopBar", &root->transform());
    menu->topBarPanel = top->AddComponent<engine::RectTransform>();
    menu->topBarPanel->anchoredPosition = Vec2(20, 0);
    root->SetActive(true);
    return menu;
  }
  engine::RectTransform& Panel(int i) { return *menu->panels[static_cast<size_t>(i)].panelRect; }
  bool Active(int i) { return Panel(i).gameObject().activeSelf(); }
  // Forty frames of 1/60 s are about 0.67 s.
  void Settle() { e.Frames(40); }  // longer than a slide
  size_t Haptics() const { return vibrator->patterns.size(); }

  test::TestEngine e;
  engine::RecordingVibrator* vibrator = nullptr;
  game::MobileDepthOfField* dof = nullptr;
  MenuManager* menu = nullptr;
};

// The curve is 1 - (1 - t/d)^3 with t/d held between 0 and 1. At 0.2 of 0.4 s, half the time is
// left, so the result is 1 - 0.125 = 0.875. A time past the end gives 1 and a negative one gives
// 0.
TEST(MenuSlide, EaseOutCubicClamped) {
  struct Case {
    float t, expected;
  } cases[] = {{0, 0}, {0.2f, 0.875f}, {0.4f, 1}, {0.8f, 1}, {-0.4f, 0}};
  for (const Case& c : cases) EXPECT_NEAR(MenuManager::SlideEase(c.t, 0.4f), c.expected, 1e-5) << c.t;
  // A slide of zero length counts as finished instead of dividing by zero.
  EXPECT_EQ(MenuManager::SlideEase(0, 0), 1);
}

TEST_F(MenuTest, StartOpensThePlayPanelSilentlyAndParksTheOthersOffScreen) {
  MakeMenu();
  e.Frames(1);
  EXPECT_EQ(menu->currentOpenPanelIndex, MenuManager::kPlayPanel);
  EXPECT_EQ(Haptics(), 0u);
  Settle();
  EXPECT_EQ(Panel(2).anchoredPosition, Vec2(0, 0));
  EXPECT_TRUE(Active(2));
  // At the start the lower panels 0 and 1 are parked on the right as well; a panel's side follows
  // its index only once slides between panels begin.
  for (int i : {0, 1, 3, 4}) {
    EXPECT_FALSE(Active(i)) << i;
    EXPECT_EQ(Panel(i).anchoredPosition, Vec2(1500, 0)) << i;
  }
  EXPECT_FALSE(menu->tabButtons[2]->interactable);
  EXPECT_TRUE(menu->tabButtons[1]->interactable);
  // The menu has taken the bar's laid-out position as the one to return to after hiding.
  EXPECT_EQ(menu->bottomTabsVisiblePos, Vec2(0, 40));
}

// The menu calls none of the overlays over it: it announces a chosen tab (every time, the open one
// too, so that overlays close) and a panel reached (only when the panel changes).
TEST_F(MenuTest, ChoosingATabIsAnnouncedBeforeThePanelsMoveAndANewPanelAfter) {
  MakeMenu();
  e.Frames(1);
  Settle();
  std::vector<std::string> heard;
  auto chosen = e->events().Subscribe<game::MenuTabChosen>([&](const game::MenuTabChosen& m) {
    // Heard before anything moves: the panel open until now is still the current one.
    heard.push_back("chosen " + std::to_string(m.panelIndex) + " from " +
                    std::to_string(menu->currentOpenPanelIndex));
  });
  auto opened = e->events().Subscribe<game::MenuPanelOpened>([&](const game::MenuPanelOpened& m) {
    heard.push_back("opened " + std::to_string(m.panelIndex) + " active " +
                    (Active(m.panelIndex) ? "yes" : "no"));
  });
  menu->OpenPanel(3);
  menu->OpenPanel(3);
  menu->tabButtons[0]->Press();
  const std::vector<std::string> expected = {"chosen 3 from 2", "opened 3 active yes", "chosen 3 from 3",
                                             "chosen 0 from 3", "opened 0 active yes"};
  EXPECT_EQ(heard, expected);
}

TEST_F(MenuTest, HigherPanelsComeFromTheRightLowerOnesFromTheLeftWithAHapticEachTime) {
  MakeMenu();
  e.Frames(1);
  Settle();
  menu->OpenPanel(1);
  Settle();
  // Opening the play panel at the start made no pattern, so this one belongs to the switch to
  // panel 1.
  EXPECT_EQ(Haptics(), 1u);
  menu->OpenPanel(3);
  e.Frames(1);
  // Mid-slide: 1 leaves towards -1500, 3 arrives from +1500.
  EXPECT_LT(Panel(1).anchoredPosition.x, 0);
  EXPECT_GT(Panel(3).anchoredPosition.x, 0);
  Settle();
  EXPECT_EQ(Panel(1).anchoredPosition, Vec2(-1500, 0));
  EXPECT_FALSE(Active(1));
  EXPECT_EQ(Panel(3).anchoredPosition, Vec2(0, 0));
  EXPECT_TRUE(Active(3));

  menu->OpenPanel(1);
  e.Frames(1);
  // The direction comes from comparing the two indices: going from 3 to 1 reverses both movements,
  // so 3 leaves to the right.
  EXPECT_LT(Panel(1).anchoredPosition.x, 0);  // came back in from the left
  Settle();
  EXPECT_EQ(Panel(3).anchoredPosition, Vec2(1500, 0));
  EXPECT_EQ(Panel(1).anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(Haptics(), 3u);
  EXPECT_TRUE(menu->IsGarageOpen());
}

TEST_F(MenuTest, TappingTheOpenTabDoesNothing) {
  MakeMenu();
  e.Frames(1);
  Settle();
  // The open panel's tab is normally not interactable; enabling it lets the tap through, so that
  // the menu's own handling of an already open panel is what gets tested.
  menu->tabButtons[2]->interactable = true;  // as while an overlay is open
  menu->tabButtons[2]->Press();
  Settle();
  EXPECT_EQ(Haptics(), 0u);
  EXPECT_EQ(Panel(2).anchoredPosition, Vec2(0, 0));
  // A tab bound in code switches panels.
  menu->tabButtons[0]->Press();
  // The index changes during the press itself, without waiting for a frame or for the slide.
  EXPECT_EQ(menu->currentOpenPanelIndex, 0);
}

TEST_F(MenuTest, TheChosenTabShowsItsSelectedPictureAndOverlaysFreeEveryTab) {
  MakeMenu();
  auto sprite = std::make_shared<engine::Sprite>();
  menu->tabButtons[1]->spriteState.selectedSprite.asset = sprite;
  e.Frames(1);
  menu->OpenPanel(1);
  // The open tab is made non-interactable and therefore draws its disabled picture, so the menu
  // puts the selected picture in that slot.
  EXPECT_EQ(menu->tabButtons[1]->spriteState.disabledSprite.get(), sprite.get());
  EXPECT_FALSE(menu->tabButtons[1]->interactable);

  menu->ToggleTabsForOverlay(true);
  for (auto& t : menu->tabButtons) EXPECT_TRUE(t->interactable);
  menu->ToggleTabsForOverlay(false);
  // Leaving the overlay locks the tab of the open panel again, here index 1, and leaves the others
  // free.
  for (size_t i = 0; i < menu->tabButtons.size(); ++i)
    EXPECT_EQ(menu->tabButtons[i]->interactable, i != 1) << i;
}

TEST_F(MenuTest, PanelsFadeTheBlurAndThePlayPanelPullsFocusBackOnceTheOpeningWasSeen) {
  MakeMenu();
  // The arguments are focus distance, range, falloff and blur strength. Starting from full blur
  // makes the fade to 0 visible.
  dof->SetSettings(15, 10, 3, 1);
  e.Frames(1);
  menu->OpenPanel(0);
  e.Frames(40);
  EXPECT_EQ(dof->blurAlpha, 0);
  // Moves the distance, range and blur away from the play panel's targets, so the values checked
  // below must come from its focus pull.
  dof->SetSettings(3, 3, 3, 0);
  menu->OpenPanel(2);
  e.Frames(40);
  EXPECT_EQ(dof->focusDistance, 15);
  EXPECT_EQ(dof->focusRange, 10);
  EXPECT_EQ(dof->focusFalloff, 3);
  EXPECT_EQ(dof->blurAlpha, 1);
}

TEST_F(MenuTest, HidingForALaunchAndRestoringTheTabs) {
  MakeMenu();
  e.Frames(1);
  menu->OpenPanel(3);
  Settle();
  menu->HideAllUIForLaunch();
  Settle();
  // A launch sends the open panel to its own hidden position, not to the side as a switch between
  // panels does.
  EXPECT_EQ(Panel(3).anchoredPosition, Vec2(0, -2000));
  EXPECT_FALSE(Active(3));
  EXPECT_EQ(menu->bottomTabsRoot->anchoredPosition, Vec2(0, -300));
  // Unlike the panel, the tab bar is only moved and stays active.
  EXPECT_TRUE(menu->bottomTabsRoot->gameObject().activeSelf());
  auto* top = menu->topBarPanel.get();
  EXPECT_EQ(top->anchoredPosition, Vec2(20, 300));  // the top bar goes with it

  menu->RestoreBottomTabsUI();
  menu->RestoreActivePanel();
  Settle();
  EXPECT_EQ(menu->bottomTabsRoot->anchoredPosition, Vec2(0, 40));
  EXPECT_EQ(Panel(3).anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(top->anchoredPosition, Vec2(20, 0));
  // The menu still remembers panel 3 as the open one, so restoring activates it again without a
  // new OpenPanel call.
  EXPECT_TRUE(Active(3));

  menu->ShowLaunchPrepUI();
  Settle();
  EXPECT_EQ(menu->bottomTabsRoot->anchoredPosition, Vec2(0, -300));
  // The play panel itself stays where it is for a launch.
  menu->OpenPanel(2);
  Settle();
  menu->HideAllUIForLaunch();
  Settle();
  EXPECT_EQ(Panel(2).anchoredPosition, Vec2(0, 0));
  EXPECT_TRUE(Active(2));
}

TEST_F(MenuTest, TheOpeningHoldsTheBarsOffScreenPullsFocusAndRunsOncePerRun) {
  e->run().Get<game::MenuRunState>().hasSeenIntro = false;  // a first start of the app
  MakeMenu();
  e.Frames(1);
  EXPECT_TRUE(menu->isCinematicIntroActive);
  auto* top = menu->topBarPanel.get();
  EXPECT_EQ(top->anchoredPosition, Vec2(20, 300));
  EXPECT_EQ(menu->bottomTabsRoot->anchoredPosition, Vec2(0, -300));
  EXPECT_EQ(dof->focusDistance, 1.5f);
  EXPECT_EQ(dof->focusRange, 0.5f);
  EXPECT_EQ(dof->focusFalloff, 2);
  EXPECT_EQ(dof->blurAlpha, 1);
  // The tab bar is not brought back while the opening runs.
  menu->RestoreBottomTabsUI();
  e.Frames(60 * 3);  // the three frames and 2 s have passed, the focus pull is under way
  EXPECT_TRUE(menu->isCinematicIntroActive);
  EXPECT_GT(dof->focusDistance, 1.5f);
  EXPECT_EQ(menu->bottomTabsRoot->anchoredPosition, Vec2(0, -300));
  e.Frames(60);
  EXPECT_FALSE(menu->isCinematicIntroActive);
  EXPECT_EQ(dof->focusDistance, 15);
  e.Frames(80);
  EXPECT_EQ(top->anchoredPosition, Vec2(20, 0));
  EXPECT_EQ(menu->bottomTabsRoot->anchoredPosition, Vec2(0, 40));
  EXPECT_TRUE(e->run().Get<game::MenuRunState>().hasSeenIntro);

  // The next menu start of the run places the bars at once and leaves the focus alone.
  e->Destroy(&menu->gameObject());
  e.Frames(1);
  dof->SetSettings(9, 9, 9, 0.5f);
  MakeMenu();
  e.Frames(1);
  EXPECT_FALSE(menu->isCinematicIntroActive);
  EXPECT_EQ(menu->topBarPanel.get()->anchoredPosition, Vec2(20, 0));
  // Only the play tab's own focus pull moves it (from where it was, never the opening's 1.5).
  EXPECT_GT(dof->focusDistance, 9);
  EXPECT_LT(dof->focusDistance, 15);
}

TEST(LockedButtonHelper, RunsItsActionOnAClickAndToleratesNone) {
  test::TestEngine e;
  auto* helper = e->CreateObject("Locked")->AddComponent<game::LockedButtonHelper>();
  engine::PointerEventData data;
  // Clicked before an action is assigned, so the helper has to check for an empty one; the count
  // of 1 below then belongs to the second click.
  helper->OnPointerClick(data);  // no action: nothing happens
  int clicks = 0;
  helper->onClick = [&] { ++clicks; };
  helper->OnPointerClick(data);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
