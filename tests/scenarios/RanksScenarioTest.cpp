// Ranks and the profile on the real main scene, headless: the promotion ceremony after the win
// that raised the rank (once), the rank browser from the top bar's rank box, and a name typed
// through the keyboard into the profile, stored and shown again after a restart of the scene; and
// every rank badge the scene shows clear of its picture's edges. The browser and the profile put
// the settings panel away when they open. Last, the same typing from SDL's keyboard events through
// the window loop's event pump.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Autopilot.h"
#include "engine/render/SdlEventPump.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SettingsManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/PromotionUI.h"
#include "game/progression/RankCarousel.h"
#include "support/PictureEdges.h"
#include "support/ScenarioFixture.h"
#include "support/SdlKeyboard.h"

namespace {

using game::MenuManager;
using game::ProfileManager;
using game::PromotionUI;
using game::RankCarousel;
using game::SaveManager;
using game::SettingsManager;
using scenario::GS;

// "ﻩﺪﺷ ﺯﺎﺑ" (unlocked), as stored.
const std::string kUnlocked = "\uFEE9\uFEAA\uFEB7\u0020\uFEAF\uFE8E\uFE91";

class Ranks : public scenario::ScenarioTest {
 protected:
  void SetUp() override {
    eng.run().Get<game::MenuRunState>().hasSeenIntro = true;
    ScenarioTest::SetUp();
  }
  SaveManager& Save() { return *SaveManager::Instance(); }
  RankCarousel& Carousel() { return *eng.FindObjectOfType<RankCarousel>(); }
  ProfileManager& Profile() { return *eng.FindObjectOfType<ProfileManager>(); }
  engine::Button* ButtonAt(const char* path) {
    engine::GameObject* go = eng.Find(path);
    return go ? go->GetComponent<engine::Button>() : nullptr;
  }
};

TEST_F(Ranks, TheWinThatRaisesTheRankShowsTheCeremonyAtTheNextMenuStartOnce) {
  Play(0, 0);
  Save().missionsCompleted = 2;  // one win short of rank 1
  ASSERT_EQ(Save().pendingPromotionRank, -1);
  app::Autopilot pilot(eng, 3);
  // The win queues the ceremony; the pilot goes on to the next level, which restarts the scene.
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return Save().pendingPromotionRank == 1; }, 60 * 60));
  ASSERT_EQ(Save().missionsCompleted, 3);
  EXPECT_EQ(Save().GetInt("Progression", "PendingPromotion", -9), 1);
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return PromotionUI::Instance() && PromotionUI::Instance()->IsShowing(); }, 60 * 20));
  PromotionUI& promotion = *PromotionUI::Instance();
  EXPECT_EQ(promotion.shownRank(), 1);
  EXPECT_EQ(promotion.newRankIcon->sprite.path, "Resources/Menu/Sprites/Ranks/RankLarge1.png");
  EXPECT_EQ(promotion.rankTitleText->text(), Save().rankTitles[1]);
  // The pilot watches, then continues; the rank is no longer pending, in the file either.
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return pilot.promotionsClosed() == 1; }, 60 * 5));
  EXPECT_EQ(Save().pendingPromotionRank, -1);
  EXPECT_EQ(Save().GetInt("Progression", "PendingPromotion", -9), -1);
  EXPECT_EQ(promotion.ceremoniesShown(), 1);
  // It plays on: the ceremony is out of the way of the launch.
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return ctl && ctl->state() == GS::Flying; }, 60 * 20));

  // The next start of the menu shows nothing.
  Play(0, 1);
  Seconds(2);
  ASSERT_NE(PromotionUI::Instance(), nullptr);
  EXPECT_FALSE(PromotionUI::Instance()->IsShowing());
  EXPECT_EQ(PromotionUI::Instance()->ceremoniesShown(), 0);
}

TEST_F(Ranks, TheTopBarsRankBoxOpensTheBrowserAndATabClosesIt) {
  Play(0, 1);
  Save().missionsCompleted = 5;
  Seconds(1);
  TapControl(ButtonAt("MainMenu/TopBar/Profile"));
  RankCarousel& rc = Carousel();
  ASSERT_TRUE(rc.IsOpen());
  EXPECT_EQ(ctl->state(), GS::PlayTabSelected);
  EXPECT_EQ(rc.currentIndex, 1);
  EXPECT_EQ(rc.statusText->text(), kUnlocked);
  TapControl(rc.nextButtonPanel->gameObject().GetComponentInChildren<engine::Button>());
  EXPECT_EQ(rc.currentIndex, 2);
  EXPECT_NEAR(rc.progressSlider->value, 2.0f / 7.0f, 1e-6);
  EXPECT_EQ(rc.rankLargeImage->sprite.path, "Resources/Menu/Sprites/Ranks/RankLarge2.png");
  TapControl(rc.prevButtonPanel->gameObject().GetComponentInChildren<engine::Button>());
  Seconds(0.2f);
  TapControl(rc.prevButtonPanel->gameObject().GetComponentInChildren<engine::Button>());
  EXPECT_EQ(rc.currentIndex, 0);
  Seconds(1);
  // At rank 0 the previous arrow has left the screen.
  engine::Vec2 at;
  EXPECT_FALSE(app::Autopilot::ScreenCentre(rc.prevButtonPanel.get(), at) && at.x >= 0);
  TapControl(MenuManager::Instance()->tabButtons[MenuManager::kChallengesPanel]);
  EXPECT_FALSE(rc.IsOpen());
}

TEST_F(Ranks, TheRankBoxAndTheNameChipCloseTheSettingsPanelAsATabDoes) {
  Play(0, 1);
  Seconds(1);
  SettingsManager& settings = *SettingsManager::Instance();
  struct Opening {
    const char* what;
    engine::Button* button;
    std::function<bool()> isOpen;
    std::function<void()> close;
  };
  ProfileManager& profile = Profile();
  const Opening openings[] = {
      {"rank box", ButtonAt("MainMenu/TopBar/Profile"), [&] { return Carousel().IsOpen(); },
       [&] { TapControl(Carousel().closeButton.get()); }},
      {"name chip", profile.openButton.get(), [&] { return profile.IsOpen(); },
       [&] { TapControl(profile.closeButton.get()); }},
  };
  for (const Opening& o : openings) {
    TapControl(settings.settingsTabButton.get());
    Seconds(1);  // slid in
    ASSERT_TRUE(settings.IsPanelOpen()) << o.what;
    ASSERT_TRUE(settings.settingsPanel->gameObject().activeSelf()) << o.what;
    TapControl(o.button);
    EXPECT_TRUE(o.isOpen()) << o.what;
    EXPECT_FALSE(settings.IsPanelOpen()) << o.what;
    Seconds(1);  // slid out, and put away
    EXPECT_FALSE(settings.settingsPanel->gameObject().activeSelf()) << o.what;
    EXPECT_TRUE(o.isOpen()) << o.what;
    o.close();
    EXPECT_FALSE(o.isOpen()) << o.what;
    Seconds(1);
  }
}

TEST_F(Ranks, EveryBadgeSitsInsideItsPictureWithAMargin) {
  ASSERT_NE(game::EnergyManager::Instance(), nullptr);
  ASSERT_NE(PromotionUI::Instance(), nullptr);
  const std::pair<const char*, const std::vector<engine::AssetRef<engine::Sprite>>*> sets[] = {
      {"top bar", &game::EnergyManager::Instance()->smallRankSprites},
      {"rank browser", &Carousel().largeRankSprites},
      {"promotion", &PromotionUI::Instance()->rankLargeSprites},
  };
  for (const auto& [where, badges] : sets) {
    ASSERT_EQ(badges->size(), Save().rankTitles.size()) << where;
    for (const auto& badge : *badges) {
      ASSERT_TRUE(badge && badge->texture) << where << ": " << badge.path;
      const engine::Texture& picture = *badge->texture;
      // A thirty-second of the picture on every side stays clear: 3 pixels of 96, 16 of 512.
      const int band = std::max(1, std::min(picture.width(), picture.height()) / 32);
      const test::EdgeCover cover = test::CoveredNearTheEdges(picture, band);
      EXPECT_EQ(cover.covered, 0) << where << ": " << badge.path << " (" << picture.width() << " x "
                                  << picture.height() << "), the first at " << cover.first;
    }
  }
}

TEST_F(Ranks, ANameTypedOnTheKeyboardIsFilteredShapedStoredAndShownAfterARestart) {
  Play(0, 1);
  Seconds(1);
  ProfileManager& profile = Profile();
  ASSERT_FALSE(profile.IsOpen());
  TapControl(profile.openButton.get());
  ASSERT_TRUE(profile.IsOpen());
  EXPECT_EQ(ctl->state(), GS::PlayTabSelected);  // the tap on the chip launches nothing
  TapControl(profile.nameInputField.get());
  ASSERT_TRUE(profile.nameInputField->isFocused());
  engine::TextInput& keyboard = eng.GetSystem<engine::UiSystem>()->textInput();
  EXPECT_TRUE(keyboard.active());
  // "Reza 2 رضا ۷" as typed, a key at a time: the Latin letters and the digits never stay.
  for (const char* key : {"R", "e", "z", "a", " ", "2", " ", "\u0631", "\u0636", "\u0627", " ", "\u06F7"}) {
    keyboard.PushText(key);
    Frame();
  }
  EXPECT_EQ(profile.nameInputField->text(), "  \u0631\u0636\u0627 ");
  // Shaped and reversed: ر alone (it never joins on), ض initial, ا final.
  EXPECT_EQ(profile.visibleTypedText->text(), " \uFE8E\uFEBF\uFEAD  ");
  // Stored without the white space around it (the save file keeps none), and shown as stored.
  TapControl(profile.saveButton.get());
  EXPECT_EQ(Save().GetString("Profile", "CommanderName", "<none>"), "\u0631\u0636\u0627");
  EXPECT_EQ(profile.displayNameText->text(), "\uFE8E\uFEBF\uFEAD");
  EXPECT_EQ(profile.nameInputField->text(), "");
  TapControl(profile.closeButton.get());
  EXPECT_FALSE(profile.IsOpen());
  EXPECT_FALSE(keyboard.active());

  Play(0, 1);
  engine::GameObject* chip = eng.Find("Mission/HUD/UserProfilePanel/RankText");
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->GetComponent<engine::Text>()->text(), "\uFE8E\uFEBF\uFEAD");
}

// SDL's video (its offscreen driver: no display needed) is up before the engine is made and goes
// down after it, as in a window run: the UI's text input then listens to SDL's keyboard events.
class SdlVideoOn {
 protected:
  SdlVideoOn() {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  ~SdlVideoOn() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool started_ = false;
};

// The real scene driven as the window loop drives it: every frame, the SDL event pump, then the
// engine's step; taps and keys arrive as SDL events.
class RanksInAWindow : protected SdlVideoOn, public Ranks {
 protected:
  void SetUp() override {
    ASSERT_TRUE(started_) << SDL_GetError();
    Ranks::SetUp();
  }
  void WindowFrame() {
    ASSERT_TRUE(pump.Pump());
    Frame();
  }
  // A left click where the player sees the control (SDL counts window rows from the top).
  void Click(const engine::Component* control) {
    engine::Vec2 at;
    ASSERT_TRUE(app::Autopilot::ScreenCentre(control, at)) << control->gameObject().name();
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = eng.input().screenHeight() - static_cast<int>(at.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    WindowFrame();
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    WindowFrame();
  }
  static void Type(const char* utf8) { test::PushSdlText(utf8); }
  static void Press(SDL_Keycode key) { test::PushSdlKey(key); }

  engine::SdlEventPump pump{eng, nullptr};
};

TEST_F(RanksInAWindow, PersianTypedOnTheWindowsKeyboardReachesTheNameFieldShaped) {
  Play(0, 1);
  for (int i = 0; i < 60; ++i) WindowFrame();
  ProfileManager& profile = Profile();
  engine::TextInput& keyboard = eng.GetSystem<engine::UiSystem>()->textInput();
  Click(profile.openButton.get());
  ASSERT_TRUE(profile.IsOpen());
  EXPECT_FALSE(SDL_IsTextInputActive());  // no field has focus yet
  Click(profile.nameInputField.get());
  ASSERT_TRUE(profile.nameInputField->isFocused());
  ASSERT_TRUE(keyboard.active());
  EXPECT_TRUE(SDL_IsTextInputActive());
  // "مهدی" as a keyboard sends it, a frame apart: two letters in one event (as an input method may
  // send them), a Latin slip, a letter typed and taken back, a Persian digit.
  for (const char* text : {"\u0645\u0647", "x", "\u062F", "\u0628"}) {
    Type(text);
    WindowFrame();
  }
  Press(SDLK_BACKSPACE);
  WindowFrame();
  for (const char* text : {"\u06CC", "\u06F3"}) {
    Type(text);
    WindowFrame();
  }
  EXPECT_EQ(profile.nameInputField->text(), "\u0645\u0647\u062F\u06CC");
  // Drawn right to left, joined: ی isolated (د never joins on), د final, ه medial, م initial.
  EXPECT_EQ(profile.visibleTypedText->text(), "\uFBFC\uFEAA\uFEEC\uFEE3");
  // Enter saves it.
  Press(SDLK_RETURN);
  WindowFrame();
  EXPECT_EQ(Save().GetString("Profile", "CommanderName", "<none>"), "\u0645\u0647\u062F\u06CC");
  EXPECT_EQ(profile.displayNameText->text(), "\uFBFC\uFEAA\uFEEC\uFEE3");
  Click(profile.closeButton.get());
  EXPECT_FALSE(profile.IsOpen());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
