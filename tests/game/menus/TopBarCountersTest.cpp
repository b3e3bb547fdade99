// The top bar's coin and diamond counters, fed by what the save manager announces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Text.h"
#include "game/menus/TopBarCounters.h"
#include "game/save/SaveManager.h"
#include "support/TestEngine.h"

namespace {

using game::SaveManager;
using game::TopBarCounters;

// Persian digits: U+06F0 + d, two bytes each (0xDB, 0xB0 + d).
std::string Persian(const std::string& ascii) {
  // Each digit becomes two bytes in place, so '5' turns into 0xDB 0xB5. Pass only the characters 0
  // to 9: nothing checks the range, and a minus sign would come out as some other character.
  std::string out;
  for (char c : ascii) {
    out += static_cast<char>(0xDB);
    out += static_cast<char>(0xB0 + (c - '0'));
  }
  return out;
}

// Both fragments are list items that SetUp appends to an "objects:" line, so their two leading
// spaces are part of the YAML nesting.
const char* kSaveObject =
    "  - name: SaveManager\n    components:\n      - type: SaveManager\n"
    "        savePassword: \"Test#Save!Password-0023\"\n";
const char* kTopBar =
    "  - name: CoinText\n    components:\n      - type: Text\n"
    "  - name: DiamondText\n    components:\n      - type: Text\n"
    "  - name: TopBar\n    components:\n      - type: TopBarCounters\n"
    "        coinText: CoinText\n        diamondText: DiamondText\n";

class TopBarCountersTest : public ::testing::Test {
 protected:
  // Components are registered before any scene loads because the YAML refers to them by type name,
  // and the data folder is redirected before Main brings up the save manager.
  void SetUp() override {
    engine::RegisterComponent<SaveManager>("SaveManager");
    engine::RegisterComponent<TopBarCounters>("TopBarCounters");
    engine::RegisterComponent<engine::Text>("Text");
    engine::DataFolder::Set(data.path());
    e.assets().Write("scenes/scenes.yaml", "scenes: [Main, Other]\n");
    e.assets().Write("scenes/Main.yaml", std::string("objects:\n") + kSaveObject);
    e.assets().Write("scenes/Other.yaml", std::string("objects:\n") + kTopBar);
    e->scenes().LoadSceneList();
    e->scenes().LoadSceneNow("Main");
    // The first test still uses this pointer after loading Other, which has no save manager of its
    // own, so the object must outlive its scene.
    save = SaveManager::Instance();
    ASSERT_NE(save, nullptr);
  }
  void TearDown() override { engine::DataFolder::Set({}); }
  std::string Label(const char* name) {
    engine::GameObject* go = e->Find(name);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no label>";
  }

  // Declared before the engine and therefore destroyed after it, so the directory is there for as
  // long as the engine runs.
  test::TempDir data;
  test::TestEngine e;
  SaveManager* save = nullptr;
};

TEST_F(TopBarCountersTest, TheLabelsShowTheBalancesAfterChangesAndSceneLoads) {
  save->AddCoins(25);
  save->AddDiamonds(3);
  e->scenes().LoadScene("Other");
  e.Frames(1);
  // Labels of a freshly loaded scene are filled in by the load itself.
  EXPECT_EQ(Label("CoinText"), Persian("25"));
  EXPECT_EQ(Label("DiamondText"), Persian("3"));
  // No frame runs between this change and the check, so the label has to follow within the call:
  // 25 + 100 = 125.
  save->AddCoins(100);
  EXPECT_EQ(Label("CoinText"), Persian("125"));
  EXPECT_TRUE(save->SpendDiamonds(-10));
  EXPECT_EQ(Label("DiamondText"), Persian("13"));
}

TEST_F(TopBarCountersTest, TheCoinLabelCountsDownDuringTheAnimation) {
  engine::GameObject* label = e->CreateObject("CoinText");
  auto* text = label->AddComponent<engine::Text>();
  e->CreateObject("TopBar")->AddComponent<TopBarCounters>()->coinText = text;
  save->AddCoins(1000);
  // Pins the animated value to the balance, so the countdown runs from 1000 to 500 and one frame
  // later lies strictly between them.
  save->displayCoins = 1000;
  ASSERT_TRUE(save->SpendCoins(500));
  e.Frames(1);
  const std::string shown = text->text();
  EXPECT_NE(shown, Persian("1000"));
  EXPECT_NE(shown, Persian("500"));
  EXPECT_EQ(shown, Persian(std::to_string(static_cast<int>(std::nearbyint(save->displayCoins)))));
  e.Frames(300);
  EXPECT_EQ(text->text(), Persian("500"));
}

TEST_F(TopBarCountersTest, ADestroyedTopBarHearsNothingMore) {
  engine::GameObject* label = e->CreateObject("CoinText");
  auto* text = label->AddComponent<engine::Text>();
  auto* bar = e->CreateObject("TopBar")->AddComponent<TopBarCounters>();
  bar->coinText = text;
  save->AddCoins(7);
  EXPECT_EQ(text->text(), Persian("7"));
  e->Destroy(&bar->gameObject());
  // Lets the destruction finish. The label is a separate object and stays alive, so it can still
  // be read: the balance becomes 8 while the text stays at 7.
  e.Frames(1);
  save->AddCoins(1);
  EXPECT_EQ(text->text(), Persian("7"));
}

}  // namespace
