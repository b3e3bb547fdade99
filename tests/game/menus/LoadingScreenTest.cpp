// The loading screen: the minimum time on screen against fast and slow loads, the drone's entry
// and hover, the logo's growth, the picture choice, the hand-over to the real next scene, and the
// drone pictures' transparent borders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/GameModule.h"
#include "game/menus/LoadingScreenManager.h"
#include "game/mission/DroneController.h"
#include "game/mission/drones/DroneBody.h"
#include "support/PictureEdges.h"
#include "support/TestEngine.h"

namespace {

using engine::Vec2;

// A load that the test drives: its progress is whatever the test says at each moment.
class ScriptedLoadingScreen : public game::LoadingScreenManager {
 public:
  std::shared_ptr<engine::AsyncSceneLoad> load = engine::AsyncSceneLoad::Detached("MainMenu");

 protected:
  std::shared_ptr<engine::AsyncSceneLoad> BeginLoad(const std::string&) override { return load; }
};

class LoadingScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { game::RegisterGameComponents(); }

  ScriptedLoadingScreen* Make(bool withPictures = true) {
    engine::GameObject* root = e->CreateObject("Loading");
    root->SetActive(false);
    screen = root->AddComponent<ScriptedLoadingScreen>();
    engine::GameObject* drone = e->CreateObject("Drone", &root->transform());
    screen->droneRect = drone->AddComponent<engine::RectTransform>();
    screen->droneImage = drone->AddComponent<engine::Image>();
    engine::GameObject* logo = e->CreateObject("Logo", &root->transform());
    screen->logoRect = logo->AddComponent<engine::RectTransform>();
    engine::GameObject* bg = e->CreateObject("Background", &root->transform());
    bg->AddComponent<engine::RectTransform>();
    screen->backgroundImage = bg->AddComponent<engine::Image>();
    engine::GameObject* bar = e->CreateObject("Bar", &root->transform());
    bar->AddComponent<engine::RectTransform>();
    screen->loadingSlider = bar->AddComponent<engine::Slider>();
    if (withPictures) {
      for (int i = 0; i < 3; ++i) {
        engine::AssetRef<engine::Sprite> s;
        s.asset = engine::Sprite::Create(engine::Texture::Create(100 + 10 * i, 50 + 5 * i));
        screen->droneSprites.push_back(s);
      }
      engine::AssetRef<engine::Sprite> b;
      b.asset = engine::Sprite::Create(engine::Texture::Create(9, 16));
      screen->backgroundSprites.push_back(b);
    }
    root->SetActive(true);
    return screen;
  }
  // Steps to the frame that ends at `seconds` since the start; the load's progress is set from
  // progressAt before each frame.
  template <class F>
  void RunUntil(double seconds, F progressAt) {
    while (e->time().time + 1e-6 < seconds) {
      screen->load->SetProgress(progressAt(e->time().time));
      e.Frames(1);
    }
  }
  float Bar() const { return screen->loadingSlider->value; }
  Vec2 DronePos() const { return screen->droneRect->anchoredPosition; }

  test::TestEngine e;
  ScriptedLoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, AFastLoadStillKeepsTheScreenForItsMinimumAndTheBarFollowsTheClock) {
  Make();
  auto loadedAfterHalfASecond = [](double t) { return t < 0.5 ? static_cast<float>(t / 0.5 * 0.9) : 0.9f; };
  RunUntil(1.5, loadedAfterHalfASecond);
  EXPECT_NEAR(0.5f, Bar(), 0.01f);  // 1.5 s of 3, although the load is done
  EXPECT_FALSE(screen->load->allowSceneActivation);
  RunUntil(2.95, loadedAfterHalfASecond);
  EXPECT_FALSE(screen->load->allowSceneActivation);
  RunUntil(3.1, loadedAfterHalfASecond);
  EXPECT_TRUE(screen->load->allowSceneActivation);
  EXPECT_FLOAT_EQ(1.0f, Bar());
}

TEST_F(LoadingScreenTest, ASlowLoadHoldsTheBarAtItsFractionAndSwitchesWhenItReportsLoaded) {
  Make();
  // 5 s to load: the progress climbs evenly to 0.9, then stays there.
  auto slow = [](double t) { return t < 5 ? static_cast<float>(t / 5 * 0.9) : 0.9f; };
  RunUntil(4.0, slow);
  // Past the minimum: the bar shows the load's own fraction, progress / 0.9 (4 s of 5).
  EXPECT_NEAR(0.8f, Bar(), 0.01f);
  EXPECT_FALSE(screen->load->allowSceneActivation);
  RunUntil(4.9, slow);
  EXPECT_FALSE(screen->load->allowSceneActivation);
  RunUntil(5.05, slow);
  EXPECT_TRUE(screen->load->allowSceneActivation);
  EXPECT_FLOAT_EQ(1.0f, Bar());
}

TEST_F(LoadingScreenTest, TheDroneArrivesAt1_3SecondsThenBobsFifteenUnitsWithAPeriodOfPi) {
  Make();
  screen->droneEndPos = Vec2(0, 40);
  auto done = [](double) { return 0.9f; };
  e.Frames(1);
  EXPECT_EQ(Vec2(1000, 1000), DronePos());  // still waiting out its first 0.1 s
  RunUntil(0.7, done);
  EXPECT_GT(DronePos().x, 0.5f);
  EXPECT_LT(DronePos().x, 1000.0f);
  RunUntil(1.3, done);
  EXPECT_NEAR(0.0f, DronePos().x, 1e-3f);
  EXPECT_NEAR(40.0f, DronePos().y, 1e-3f);

  RunUntil(1.35, done);
  ASSERT_TRUE(screen->isHovering);
  float lowest = 1e9f, highest = -1e9f;
  while (e->time().time < 1.35 + M_PI) {
    e.Frames(1);
    const double t = e->time().time;
    EXPECT_NEAR(0.0f, DronePos().x, 1e-4f);
    EXPECT_NEAR(40 + 15 * std::sin(t * 2), DronePos().y, 0.01) << "at " << t;
    lowest = std::min(lowest, DronePos().y);
    highest = std::max(highest, DronePos().y);
  }
  EXPECT_NEAR(55.0f, highest, 0.1f);
  EXPECT_NEAR(25.0f, lowest, 0.1f);
}

TEST_F(LoadingScreenTest, TheLogoGrowsFromNothingAfterAPauseAndEndsAtFullSize) {
  Make();
  auto done = [](double) { return 0.9f; };
  e.Frames(1);
  EXPECT_EQ(engine::Vec3(0), screen->logoRect->transform().localScale());
  RunUntil(0.25, done);
  EXPECT_EQ(engine::Vec3(0), screen->logoRect->transform().localScale());
  RunUntil(0.5, done);
  const float mid = screen->logoRect->transform().localScale().x;
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 1.0f);
  RunUntil(1.2, done);
  EXPECT_EQ(engine::Vec3(1), screen->logoRect->transform().localScale());
}

TEST_F(LoadingScreenTest, OneOfThePicturesIsShownAtItsOwnPixelSize) {
  Make();
  e.Frames(1);
  const engine::Sprite* shown = screen->droneImage->sprite.asset.get();
  ASSERT_NE(nullptr, shown);
  bool listed = false;
  for (auto& s : screen->droneSprites) listed = listed || s.asset.get() == shown;
  EXPECT_TRUE(listed);
  EXPECT_EQ(shown->size(), screen->droneRect->sizeDelta);
  EXPECT_EQ(screen->backgroundSprites[0].asset.get(), screen->backgroundImage->sprite.asset.get());
}

TEST_F(LoadingScreenTest, EmptyPictureListsLeaveTheScenesOwnPictures) {
  Make(false);
  auto own = engine::Sprite::Create(engine::Texture::Create(4, 4));
  // Set after creation, before the first frame: start must leave them alone.
  screen->droneImage->SetSprite(own);
  screen->droneRect->sizeDelta = Vec2(321, 123);
  e.Frames(1);
  EXPECT_EQ(own.get(), screen->droneImage->sprite.asset.get());
  EXPECT_EQ(Vec2(321, 123), screen->droneRect->sizeDelta);
  EXPECT_EQ(nullptr, screen->backgroundImage->sprite.asset.get());
}

// The real scene manager: the next scene replaces the loading scene once the minimum is over.
TEST(LoadingScreenHandOver, TheNextSceneReplacesTheLoadingSceneAfterTheMinimum) {
  game::RegisterGameComponents();
  test::TestEngine e;
  e.assets().Write("scenes/scenes.yaml", "scenes: [Loading, Main]\n");
  e.assets().Write("scenes/Loading.yaml",
                   "objects:\n"
                   "  - name: Screen\n"
                   "    components:\n"
                   "      - type: LoadingScreenManager\n"
                   "        loadingDuration: 1\n"
                   "        nextSceneName: Main\n");
  e.assets().Write("scenes/Main.yaml", "objects:\n  - name: Launcher\n");
  e->scenes().LoadSceneList();
  e->scenes().SetWaitForBackgroundLoads(true);
  e->scenes().LoadSceneNow("Loading");
  double switchedAt = -1;
  for (int i = 0; i < 120 && switchedAt < 0; ++i) {
    if (i == 30) {
      EXPECT_NE(std::string::npos, e->DumpState().find("\"loading\":{")) << e->DumpState();
    }
    e.Frames(1);
    if (e->scenes().activeSceneName() == "Main") switchedAt = e->time().time;
  }
  // The screen starts with the first frame (at 1/60 s) and lasts its minimum of 1 s plus at most a
  // frame.
  EXPECT_GE(switchedAt, 1.0 + 1.0 / 60 - 1e-6);
  EXPECT_LE(switchedAt, 1.0 + 2.0 / 60 + 1e-6);
  EXPECT_NE(nullptr, e->Find("Launcher"));
  EXPECT_EQ(std::string::npos, e->DumpState().find("\"loading\":")) << e->DumpState();
}

// The chosen drone is named only by the catalogue (its prefabName); the background load behind the
// loading screen reads its template ahead with the scene, so spawning it decodes nothing.
TEST(LoadingScreenHandOver, TheCataloguesDroneClipsAreReadAheadWithTheNextScene) {
  game::RegisterGameComponents();
  test::TestEngine e;
  engine::AudioSystem::Install(*e, true);
  e.assets().Write("scenes/scenes.yaml", "scenes: [Loading, Main]\n");
  e.assets().Write("scenes/Loading.yaml",
                   "objects:\n"
                   "  - name: Screen\n"
                   "    components:\n"
                   "      - type: LoadingScreenManager\n"
                   "        loadingDuration: 1\n"
                   "        nextSceneName: Main\n");
  e.assets().Write("scenes/Main.yaml",
                   "objects:\n"
                   "  - name: Drone\n"
                   "    components:\n"
                   "      - type: DroneController\n"
                   "        allDrones:\n"
                   "          - {droneID: 0, prefabName: Kite}\n");
  e.assets().Write("Resources/Drones/Kite.yaml",
                   "name: Kite\n"
                   "components:\n"
                   "  - type: DroneBody\n"
                   "    engineSound: audio/kite_engine.wav\n");
  std::vector<int16_t> samples(800, 1000);
  e.assets().Write("audio/kite_engine.wav", test::Wav16Mono(8000, samples));
  e->scenes().LoadSceneList();
  e->scenes().SetWaitForBackgroundLoads(true);
  e->scenes().LoadSceneNow("Loading");
  e.Frames(10);  // the load has read ahead; the screen still shows its minimum
  ASSERT_EQ("Loading", e->scenes().activeSceneName());
  std::filesystem::remove(e.assets().path() / "audio/kite_engine.wav");
  for (int i = 0; i < 120 && e->scenes().activeSceneName() != "Main"; ++i) e.Frames(1);
  ASSERT_EQ("Main", e->scenes().activeSceneName());
  auto* controller = e->Find("Drone")->GetComponent<game::DroneController>();
  controller->SpawnDroneByID(0);
  ASSERT_NE(nullptr, controller->currentActiveBody.get());
  const auto* body = controller->currentActiveBody->GetComponent<game::DroneBody>();
  ASSERT_TRUE(body->engineSound);
  EXPECT_EQ(800, body->engineSound->frames());
}

// The drone pictures as the drone pictures tool renders them (the loading screen's and the special
// offers'): each model whole inside its picture, so no wing tip or missile ends in a straight edge
// at the picture's border.
TEST(DronePictures, EveryPictureKeepsATransparentBorderSoNoPartIsCutOff) {
  const std::filesystem::path assets = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
  std::vector<std::filesystem::path> pictures;
  const std::pair<const char*, const char*> folders[] = {{"sprites/loading", "drone_"},
                                                         {"Resources/Menu/Sprites/Offers", ""}};
  for (const auto& [folder, prefix] : folders)
    for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".png" && name.starts_with(prefix)) pictures.push_back(entry.path());
    }
  ASSERT_EQ(6u, pictures.size());  // three kinds on the loading screen, three models on offer
  for (const auto& file : pictures) {
    SCOPED_TRACE(file.string());
    auto picture = engine::Texture::Load(file, false);
    ASSERT_NE(nullptr, picture);
    const test::EdgeCover cover = test::CoveredNearTheEdges(*picture, 1);
    EXPECT_EQ(0, cover.covered) << "border pixels the model covers, the first at " << cover.first << " of "
                                << picture->width() << "x" << picture->height();
  }
}

}  // namespace
