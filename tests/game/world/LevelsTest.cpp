// Levels: which template a level index plays, each level's look, the level list and the
// pre-launch level panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModule.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/LevelButtonManager.h"
#include "game/world/LevelEnvironment.h"
#include "game/world/LevelInfoUI.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSpawner.h"
#include "support/TestEngine.h"

namespace {

using game::PersianTextEngine;

// Shared fixture for the level tests: a temporary data folder, an engine and small builders for a
// save, template references and a spawner. Components are built and filled in first; most tests
// then run a frame with e.Frames, because spawning, applying the environment and building the list
// happen there.
class LevelsTest : public ::testing::Test {
 protected:
  // Types are registered before any template is instantiated, and the data folder points at the
  // temporary directory so that saves made by a test stay out of the real one.
  void SetUp() override {
    engine::RenderSystem::RegisterTypes(*e);
    engine::UiSystem::RegisterTypes(*e);
    game::RegisterGameComponents();
    engine::DataFolder::Set(data.path());
    // Each template carries a child with its own number, Content1 to Content3, so a test can tell
    // from the spawned tree which file was used.
    for (int i = 1; i <= 3; ++i)
      e.assets().Write(
          "Resources/Levels/L" + std::to_string(i) + ".yaml",
          "name: L" + std::to_string(i) + "\nchildren:\n  - name: Content" + std::to_string(i) + "\n");
    // LevelText and LockImage are the names Buttons() looks up. The template has no
    // LevelButtonManager, yet Buttons() reads one from every button, so the list has to add it
    // while generating.
    e.assets().Write("Resources/Menu/LevelButton.yaml", R"(name: LevelButton
components:
  - type: RectTransform
  - type: Image
  - type: Button
children:
  - name: LevelText
    components:
      - type: RectTransform
      - type: Text
  - name: LockImage
    components:
      - type: RectTransform
      - type: Image
)");
  }

  // Both numbers count from zero. Indices below maxUnlocked are completed, the index equal to it
  // is the next level to play, and higher ones are locked: with 3, levels 0 to 2 are completed, 3
  // is next and 4 is locked.
  game::SaveManager* MakeSave(int playing, int maxUnlocked = 0) {
    auto* save = e->CreateObject("Save")->AddComponent<game::SaveManager>();
    save->savePassword = "test-secret";
    save->currentPlayingLevel = playing;
    save->maxUnlockedLevel = maxUnlocked;
    return save;
  }

  // The path is relative to Resources and has no extension: "Levels/L1" stands for the file
  // written as "Resources/Levels/L1.yaml". The reference keeps a pointer to this engine's assets,
  // so it must not be used after the engine is gone.
  engine::TemplateRef Template(const std::string& path) {
    engine::TemplateRef t;
    t.path = path;
    t.assets = &e->assets();
    return t;
  }

  // Index i in levelPrefabs is the file L(i+1). SetUp writes three files, so a test asking for
  // more has to write the others itself; zero gives a spawner with an empty list.
  game::LevelSpawner* MakeSpawner(int templates) {
    auto* spawner = e->CreateObject("Levels")->AddComponent<game::LevelSpawner>();
    for (int i = 1; i <= templates; ++i)
      spawner->levelPrefabs.push_back(Template("Levels/L" + std::to_string(i)));
    return spawner;
  }

  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the folder still exists while the engine shuts down.
  test::TempDir data;
  test::TestEngine e;
};

// ---- spawner ------------------------------------------------------------------------------------

TEST_F(LevelsTest, TheSpawnerPlaysTheSavedLevelClampedToTheTemplates) {
  // With three templates the valid indices are 0 to 2, so 3 and 99 both end at Content3 and -4
  // ends at Content1.
  struct Case {
    int playing;
    const char* content;
  } cases[] = {{0, "Content1"}, {1, "Content2"},  {2, "Content3"},
               {3, "Content3"}, {99, "Content3"}, {-4, "Content1"}};
  for (const Case& c : cases) {
    // A new engine for each case keeps the save, the spawner and the spawned level of one case out
    // of the next. It has its own assets, so the three templates are written again.
    test::TestEngine fresh;
    game::RegisterGameComponents();
    for (int i = 1; i <= 3; ++i)
      fresh.assets().Write(
          "Resources/Levels/L" + std::to_string(i) + ".yaml",
          "name: L" + std::to_string(i) + "\nchildren:\n  - name: Content" + std::to_string(i) + "\n");
    auto* save = fresh->CreateObject("Save")->AddComponent<game::SaveManager>();
    save->savePassword = "test-secret";
    save->currentPlayingLevel = c.playing;
    engine::GameObject* point = fresh->CreateObject("SpawnPoint");
    // The point is both moved and turned, so the checks below can tell an inherited position from
    // an inherited rotation.
    point->transform().SetPosition({5, 0, 40});
    point->transform().SetEulerAngles({0, 90, 0});
    auto* spawner = fresh->CreateObject("Levels")->AddComponent<game::LevelSpawner>();
    for (int i = 1; i <= 3; ++i) {
      engine::TemplateRef t;
      t.path = "Levels/L" + std::to_string(i);
      t.assets = &fresh->assets();
      spawner->levelPrefabs.push_back(t);
    }
    // Set before the first frame, since that is when the level is created.
    spawner->levelSpawnPoint = point;
    fresh.Frames(1);
    engine::GameObject* level = spawner->spawnedLevel();
    ASSERT_NE(level, nullptr) << c.playing;
    EXPECT_NE(level->transform().FindDeep(c.content), nullptr) << c.playing;
    EXPECT_EQ(level->transform().parent(), &point->transform());
    EXPECT_EQ(level->transform().position(), engine::Vec3(5, 0, 40));
    // Created unrotated in the world, whatever the spawn point's own turn.
    EXPECT_NEAR(level->transform().eulerAngles().y, 0, 1e-3);
    // The text searched for stops right after the index, so the template name that follows in the
    // dump is not compared. For a saved level of 99 the dump must say 2, the clamped index, not
    // the saved one.
    EXPECT_NE(fresh->DumpState().find("\"level\":{\"index\":" + std::to_string(std::clamp(c.playing, 0, 2))),
              std::string::npos);
  }
}

TEST_F(LevelsTest, NoTemplatesLogsTheCommandersErrorAndASpawnerWithoutSavePlaysTheFirst) {
  // The sink below holds a reference to this vector, so the old sink has to be put back before the
  // vector goes out of scope.
  std::vector<std::string> errors;
  auto old = engine::Log::SetSink([&](engine::LogLevel level, std::string_view m) {
    if (level == engine::LogLevel::Error) errors.emplace_back(m);
  });
  MakeSpawner(0);
  e.Frames(1);
  engine::Log::SetSink(old);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "فرمانده! هیچ مرحله\u200Cای در آرایه levelPrefabs قرار داده نشده است!");

  // No save exists in this test, so index 0 comes from the spawner's own default and not from a
  // stored level.
  auto* spawner = MakeSpawner(3);
  e.Frames(1);
  EXPECT_EQ(spawner->spawnedIndex(), 0);
}

TEST_F(LevelsTest, ABrokenOrMissingLevelFileLeavesTheSceneRunningWithoutContent) {
  // Replaces the good L2 from SetUp with one whose child refers to a template that does not exist.
  // The failure of a nested child must drop the whole level, not leave a half-built one.
  e.assets().Write("Resources/Levels/L2.yaml", "name: L2\nchildren:\n  - template: Targets/Nowhere\n");
  // Index 1 selects L2, the broken file.
  MakeSave(1);
  auto* spawner = MakeSpawner(3);
  // Swallows the log output while the broken level is loaded; the old sink returns before the
  // assertions.
  auto old = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  e.Frames(2);
  engine::Log::SetSink(old);
  EXPECT_EQ(spawner->spawnedLevel(), nullptr);
  // -1 marks that nothing was spawned, which keeps a failed load apart from index 0, the first
  // level.
  EXPECT_EQ(spawner->spawnedIndex(), -1);
  EXPECT_NE(e->DumpState().find("\"level\":{\"index\":-1,\"template\":null}"), std::string::npos);
}

TEST_F(LevelsTest, TheLevelsTargetPointSizesTheMissionUnlessTheSceneGaveOne) {
  e.assets().Write(
      "Resources/Levels/L1.yaml",
      "name: L1\nchildren:\n  - name: Targets\n  - name: TargetPoint\n    position: [4, 0, 300]\n");
  // The spawner is created before the drone, but both exist before the first frame, and the
  // drone's empty finalTarget is filled within that frame.
  MakeSave(0);
  MakeSpawner(1);
  auto* drone = e->CreateObject("Drone")->AddComponent<game::DroneController>();
  e.Frames(1);
  ASSERT_TRUE(drone->finalTarget);
  EXPECT_EQ(drone->finalTarget->name(), "TargetPoint");
  EXPECT_EQ(drone->finalTarget->transform().position(), engine::Vec3(4, 0, 300));

  // A point the scene set itself is kept.
  engine::GameObject* own = e->CreateObject("OwnPoint");
  // The second spawner brings another L1 with its own TargetPoint, so this check would fail if
  // spawning overwrote a target that is already set.
  drone->finalTarget = own;
  MakeSpawner(1);
  e.Frames(1);
  EXPECT_EQ(drone->finalTarget.get(), own);
}

// ---- environment --------------------------------------------------------------------------------

TEST_F(LevelsTest, TheEnvironmentSetsSkyAmbientTheFirstSunAndFog) {
  auto* render = e->AddSystem(std::make_unique<engine::RenderSystem>(*e, nullptr));
  // The first environment gives a fog density but no fog distances, so the mode chosen here must
  // survive; the check for Linear further down relies on it.
  render->settings().fogMode = engine::FogMode::Linear;
  // The point light comes first on purpose: the sun must be the first light of the directional
  // kind, not simply the first light. The moon, a second candidate, must keep its default white.
  auto* lamp = e->CreateObject("Lamp")->AddComponent<engine::Light>();
  lamp->type = engine::LightType::Point;
  auto* sun = e->CreateObject("Sun")->AddComponent<engine::Light>();
  auto* moon = e->CreateObject("Moon")->AddComponent<engine::Light>();
  const engine::Color lampColor = lamp->color;

  auto* env = e->CreateObject("Level")->AddComponent<game::LevelEnvironment>();
  env->levelSkybox.asset = engine::Material::Create(nullptr, "Sky");
  env->ambientColor = {0.1f, 0.2f, 0.3f, 1};
  env->sunColor = {1, 0.5f, 0.25f, 1};
  env->sunIntensity = 0.7f;
  env->enableFog = true;
  env->fogColor = {0.4f, 0.4f, 0.5f, 1};
  env->fogDensity = 0.006f;
  // Taken before the frame so that the test can demand exactly one environment update, neither
  // none nor several.
  const int updates = render->settings().environmentUpdates;
  e.Frames(1);

  // A reference, not a copy: the later checks on s see what the second and third environments
  // change.
  const engine::RenderSettings& s = render->settings();
  EXPECT_EQ(s.skybox, env->levelSkybox.asset);
  EXPECT_EQ(s.ambientLight, env->ambientColor);
  EXPECT_EQ(sun->color, env->sunColor);
  EXPECT_FLOAT_EQ(sun->intensity, 0.7f);
  EXPECT_EQ(moon->color, engine::Color::White());
  EXPECT_EQ(lamp->color, lampColor);
  EXPECT_TRUE(s.fog);
  EXPECT_EQ(s.fogColor, env->fogColor);
  EXPECT_FLOAT_EQ(s.fogDensity, 0.006f);
  EXPECT_EQ(s.fogMode, engine::FogMode::Linear);
  EXPECT_EQ(s.environmentUpdates, updates + 1);
  // These three were not set on the component, so they show its defaults: flat ambient light, no
  // tone curve and an exposure that changes nothing.
  EXPECT_FALSE(s.hemisphereAmbient);
  EXPECT_FALSE(s.toneCurve);
  EXPECT_FLOAT_EQ(s.exposure, 1);

  // A level with linear fog distances, a ground half of the ambient light and the tone curve.
  render->settings().fogMode = engine::FogMode::ExponentialSquared;
  // The fog mode was just switched away from Linear, so finding Linear again after the frame
  // proves that giving start and end distances selects it.
  auto* graded = e->CreateObject("Graded")->AddComponent<game::LevelEnvironment>();
  graded->enableFog = true;
  graded->fogColor = env->fogColor;
  graded->fogStart = 120;
  graded->fogEnd = 900;
  graded->hemisphereAmbient = true;
  graded->groundAmbientColor = {0.3f, 0.2f, 0.1f, 1};
  graded->exposure = 0.75f;
  graded->toneCurve = true;
  e.Frames(1);
  EXPECT_EQ(s.fogMode, engine::FogMode::Linear);
  EXPECT_FLOAT_EQ(s.fogStartDistance, 120);
  EXPECT_FLOAT_EQ(s.fogEndDistance, 900);
  EXPECT_TRUE(s.hemisphereAmbient);
  EXPECT_EQ(s.ambientGroundLight, graded->groundAmbientColor);
  EXPECT_FLOAT_EQ(s.exposure, 0.75f);
  EXPECT_TRUE(s.toneCurve);
  // Switched off before the next level is added, so that its fog does not compete with the level
  // that has none.
  graded->gameObject().SetActive(false);

  // A level without fog and without a sky of its own: fog off, its colour untouched, sky kept.
  auto* clear = e->CreateObject("Level2")->AddComponent<game::LevelEnvironment>();
  // Red differs from the colour in use, so it would show up in the settings if a level with fog
  // disabled still wrote its colour.
  clear->fogColor = {1, 0, 0, 1};
  e.Frames(1);
  EXPECT_FALSE(s.fog);
  EXPECT_EQ(s.fogColor, env->fogColor);
  EXPECT_EQ(s.skybox, env->levelSkybox.asset);
}

// ---- level list ---------------------------------------------------------------------------------

struct ButtonView {
  // The fields are copied values rather than pointers to components, so a view stays readable
  // after the list has been rebuilt and its buttons destroyed.
  engine::Color color;
  bool clickable;
  bool lockShown;
  bool textShown;
  std::string text;
  // Counts from zero, while the text on the button counts from one in Persian digits: levelNumber
  // 11 is shown as "۱۲".
  int levelNumber;
};

// Adds the UI system to the shared fixture; the base SetUp runs first because it registers the UI
// types and writes the button template.
class LevelListTest : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    e->AddSystem(std::make_unique<engine::UiSystem>(*e));
  }
  // Replaces content, so Buttons() looks at the list made last. The count is used when the list
  // has no spawner; otherwise the number of the spawner's templates wins.
  game::LevelManager* MakeList(int count) {
    content = e->CreateObject("Content");
    auto* list = e->CreateObject("LevelList")->AddComponent<game::LevelManager>();
    list->contentPanel = content;
    list->levelButtonPrefab = Template("Menu/LevelButton");
    list->fallbackTotalLevels = count;
    return list;
  }
  std::vector<ButtonView> Buttons() {
    std::vector<ButtonView> out;
    for (engine::Transform* t : content->transform().children()) {
      engine::GameObject& b = t->gameObject();
      // Hidden children are left out, so the result counts the buttons a player can see. A test
      // that cares about leftovers has to look at childCount as well.
      if (!b.activeSelf()) continue;
      engine::GameObject& text = t->Find("LevelText")->gameObject();
      out.push_back({b.GetComponent<engine::Image>()->color, b.GetComponent<engine::Button>()->interactable,
                     t->Find("LockImage")->gameObject().activeSelf(), text.activeSelf(),
                     text.GetComponent<engine::Text>()->text(),
                     b.GetComponent<game::LevelButtonManager>()->levelNumber});
    }
    return out;
  }
  engine::GameObject* content = nullptr;
};

TEST_F(LevelListTest, AFreshSaveShowsTheFirstLevelGreenAndTheRestLocked) {
  MakeSave(0, 0);
  auto* list = MakeList(5);
  e.Frames(1);
  const std::vector<ButtonView> b = Buttons();
  ASSERT_EQ(b.size(), 5u);
  // With maxUnlocked at 0, index 0 is itself the next level, so nothing is shown as completed.
  EXPECT_EQ(b[0].color, list->newLevelColor);
  EXPECT_TRUE(b[0].clickable);
  EXPECT_FALSE(b[0].lockShown);
  EXPECT_TRUE(b[0].textShown);
  EXPECT_EQ(b[0].text, "۱");
  for (size_t i = 1; i < b.size(); ++i) {
    EXPECT_EQ(b[i].color, list->lockedColor) << i;
    EXPECT_FALSE(b[i].clickable) << i;
    EXPECT_TRUE(b[i].lockShown) << i;
    EXPECT_FALSE(b[i].textShown) << i;
    EXPECT_EQ(b[i].levelNumber, static_cast<int>(i));
  }
}

TEST_F(LevelListTest, ProgressColoursCompletedNextAndLockedAndEveryLevelWonOpensAll) {
  MakeSave(0, 3);
  auto* list = MakeList(12);
  e.Frames(1);
  std::vector<ButtonView> b = Buttons();
  ASSERT_EQ(b.size(), 12u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b[i].color, list->completedColor) << i;
  EXPECT_EQ(b[3].color, list->newLevelColor);
  EXPECT_EQ(b[4].color, list->lockedColor);
  // Level 12 is locked, and a locked button has no number at all, rather than a number that is
  // merely hidden.
  EXPECT_EQ(b[11].text, "");
  // This is b[3], the fourth level and the next to play, hence the digit four.
  EXPECT_EQ(b[10 - 7].text, "۴");

  // Equal to the number of levels: the last index is 11, so no button matches 12 and none takes
  // the colour of the next level.
  game::SaveManager::Instance()->maxUnlockedLevel = 12;
  list->GenerateLevelButtons();
  e.Frames(1);
  b = Buttons();
  ASSERT_EQ(b.size(), 12u);
  for (const ButtonView& v : b) {
    EXPECT_EQ(v.color, list->completedColor);
    EXPECT_TRUE(v.clickable);
    EXPECT_FALSE(v.lockShown);
  }
  EXPECT_EQ(b[11].text, "۱۲");
}

TEST_F(LevelListTest, TheCountComesFromTheSpawnerAndTheListIsRebuiltWhenShownAgain) {
  MakeSave(0, 0);
  auto* spawner = MakeSpawner(3);
  auto* list = MakeList(20);
  // Three templates against a fallback of 20: getting 3 buttons shows which source is used.
  list->spawner = spawner;
  e.Frames(1);
  EXPECT_EQ(Buttons().size(), 3u);

  game::SaveManager::Instance()->maxUnlockedLevel = 2;
  // Hiding and showing the object stands in for the player leaving the menu and returning. The
  // list must then read the new progress, so index 2 becomes the next level.
  list->gameObject().SetActive(false);
  list->gameObject().SetActive(true);
  e.Frames(1);
  const std::vector<ButtonView> b = Buttons();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[2].color, list->newLevelColor);
  // Would be 6 if the rebuild added new buttons without removing the first three.
  EXPECT_EQ(content->transform().childCount(), 3u);  // the old buttons are gone
}

TEST_F(LevelListTest, AClickMakesTheLevelCurrentSavesAndReloadsTheScene) {
  e.assets().Write("scenes/Game.yaml", "objects:\n  - name: Marker\n");
  e->scenes().SetSceneList({"Game"});
  e->scenes().LoadSceneNow("Game");
  auto* save = MakeSave(0, 4);
  // Keeps the save through the reload, so the pointer held here stays valid and the chosen level
  // is still known in the new scene.
  e->DontDestroyOnLoad(&save->gameObject());
  MakeList(6);
  e.Frames(1);
  // A Ref turns empty when its object is destroyed, so it can be tested after the reload, where a
  // raw pointer would dangle.
  engine::Ref<engine::GameObject> marker = e->Find("Marker");
  ASSERT_TRUE(marker);
  // Level 3 (index 2) is open; its button was bound in code.
  content->transform().GetChild(2)->gameObject().GetComponent<engine::Button>()->Press();
  // Checked before the next frame: the press itself sets the level, and the scene is reloaded in
  // the frame that follows.
  EXPECT_EQ(save->currentPlayingLevel, 2);
  e.Frames(1);
  EXPECT_FALSE(marker);                   // the old scene is gone
  EXPECT_NE(e->Find("Marker"), nullptr);  // and the same scene is back
  EXPECT_EQ(game::SaveManager::Instance(), save);
  EXPECT_EQ(save->currentPlayingLevel, 2);

  // A locked button does nothing.
  auto* list = MakeList(6);
  e.Frames(1);
  (void)list;
  // With maxUnlocked at 4, index 4 is the next level and index 5 the first locked one, so this
  // press must leave the current level at 2.
  content->transform().GetChild(5)->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_EQ(save->currentPlayingLevel, 2);
}

// ---- level panel --------------------------------------------------------------------------------

class LevelInfoTest : public LevelsTest {
 protected:
  // levelLocations is not filled in here, so the place names the tests expect are the component's
  // own defaults. The three news texts are set here to make the clamping visible.
  game::LevelInfoUI* MakeInfo() {
    auto label = [&](const char* name) {
      engine::GameObject* go = e->CreateObject(name);
      go->AddComponent<engine::Text>();
      return go;
    };
    auto* info = e->CreateObject("LevelInfo")->AddComponent<game::LevelInfoUI>();
    info->uiContainer = e->CreateObject("Container");
    info->levelNumberText = label("Number");
    info->locationText = label("Location");
    info->newsPanel = e->CreateObject("NewsPanel");
    info->newsTextUI = label("News");
    info->gameplayStatsPanel = e->CreateObject("Stats");
    info->newsTexts = {"خبر یک", "خبر دو", "خبر سه"};
    return info;
  }
  static std::string Shown(const engine::Ref<engine::GameObject>& go) {
    return go->GetComponent<engine::Text>()->text();
  }
};

// Places repeat after seven levels while news stays at its last entry: level 9 takes place 9 % 7 =
// 2, the same as level 2, but news min(9, 2) = 2, the third text.
TEST_F(LevelInfoTest, NumberPlaceInRotationAndNewsClampedToTheLastOne) {
  struct Case {
    int level;
    const char* number;
    const char* place;
    const char* news;
  } cases[] = {{0, "۱", "پایگاه صحرایی", "خبر یک"},
               {2, "۳", "اسکله متروکه", "خبر سه"},
               {9, "۱۰", "اسکله متروکه", "خبر سه"},
               {6, "۷", "زندان مرزی", "خبر سه"},
               {7, "۸", "پایگاه صحرایی", "خبر سه"}};
  auto* save = MakeSave(0);
  auto* info = MakeInfo();
  for (const Case& c : cases) {
    save->currentPlayingLevel = c.level;
    // Called directly, with no frame in between, so each case shows the result of this one call.
    info->UpdateInfo();
    // The number is joined outside Fix, which mirrors the whole string: level 9 would otherwise
    // read "۰۱" instead of "۱۰". It stands in front because the shaped text is already in visual
    // order.
    EXPECT_EQ(Shown(info->levelNumberText), std::string(c.number) + PersianTextEngine::Fix(" ماموریت "));
    EXPECT_EQ(Shown(info->locationText), PersianTextEngine::Fix(c.place)) << c.level;
    EXPECT_EQ(Shown(info->newsTextUI), PersianTextEngine::Fix(c.news)) << c.level;
  }

  // With both lists empty there is no entry to rotate through or clamp to, so fixed fallback texts
  // must appear.
  info->levelLocations.clear();
  info->newsTexts.clear();
  info->UpdateInfo();
  EXPECT_EQ(Shown(info->locationText), PersianTextEngine::Fix("منطقه نامشخص"));
  EXPECT_EQ(Shown(info->newsTextUI), PersianTextEngine::Fix("خبر جدیدی وجود ندارد"));
}

TEST_F(LevelInfoTest, WaitsForTheSaveManagerAndSwapsWithTheFlightStatistics) {
  auto* info = MakeInfo();
  // Without a save the panel must run on quietly and leave its text empty, then fill itself in
  // once a save appears.
  e.Frames(3);
  EXPECT_EQ(Shown(info->levelNumberText), "");
  MakeSave(4);
  e.Frames(2);
  EXPECT_EQ(Shown(info->levelNumberText), "۵" + PersianTextEngine::Fix(" ماموریت "));

  info->HideJuicy();
  for (auto* go : {info->uiContainer.get(), info->levelNumberText.get(), info->locationText.get(),
                   info->newsPanel.get(), info->newsTextUI.get()})
    EXPECT_FALSE(go->activeSelf()) << go->name();
  EXPECT_TRUE(info->gameplayStatsPanel->activeSelf());

  // Changed while the panel is hidden: showing it again must read the save anew, so the second
  // place appears and not the one for level index 4.
  game::SaveManager::Instance()->currentPlayingLevel = 1;
  info->ShowJuicy();
  for (auto* go : {info->uiContainer.get(), info->levelNumberText.get(), info->locationText.get(),
                   info->newsPanel.get(), info->newsTextUI.get()})
    EXPECT_TRUE(go->activeSelf()) << go->name();
  EXPECT_FALSE(info->gameplayStatsPanel->activeSelf());
  EXPECT_EQ(Shown(info->locationText), PersianTextEngine::Fix("تاسیسات کوهستانی"));
}

}  // namespace
