// The mission controller's and the menu's wiring is checked when the main scene loads: a copy of
// the shipped assets with one reference bent (to an object that does not exist, or to one without
// the component the field needs) fails the load with the file and the line of that reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// 1-based line of the first line holding needle, 0 when none does.
int LineOf(const std::string& text, const std::string& needle) {
  const size_t at = text.find(needle);
  if (at == std::string::npos) return 0;
  int line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

class Wiring : public ::testing::Test {
 protected:
  // A copy of the shipped assets with `from` replaced by `to` in one file; returns the line.
  int Bend(const std::string& file, const std::string& from, const std::string& to) {
    fs::copy(fs::path(PAHPAD_SOURCE_DIR) / "assets", assets.path(), fs::copy_options::recursive);
    const fs::path p = assets.path() / file;
    std::string text = ReadFile(p);
    const int line = LineOf(text, from);
    if (line == 0) return 0;
    text.replace(text.find(from), from.size(), to);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return line;
  }
  // Loads the main scene of the copy; the load's error, or none.
  std::optional<engine::DataError> Load() {
    engine::DataFolder::Set(data.path());
    engine::EngineOptions o;
    o.assetsDir = assets.path();
    engine::Engine eng(o);
    app::AppOptions opts;
    opts.headless = true;
    app::InstallSystems(eng, opts);
    game::RegisterGameComponents();
    eng.scenes().LoadSceneList();
    try {
      eng.scenes().LoadSceneNow("MainMenu");
      eng.Step(1.0f / 60.0f);
    } catch (const engine::DataError& e) {
      return e;
    }
    return std::nullopt;
  }
  test::TempDir assets, data;
};

TEST_F(Wiring, TheShippedAssetsLoad) {
  ASSERT_GT(Bend("scenes/MainMenu.yaml", "objects:", "objects:"), 0);
  const auto error = Load();
  EXPECT_FALSE(error) << error->what();
}

struct Case {
  const char* file;
  const char* from;
  const char* to;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.file << ": " << c.to; }

class BentWiring : public Wiring, public ::testing::WithParamInterface<Case> {};

TEST_P(BentWiring, FailsTheLoadWithTheFileAndLine) {
  const Case& c = GetParam();
  const int line = Bend(c.file, c.from, c.to);
  ASSERT_GT(line, 0) << c.from;
  const auto error = Load();
  ASSERT_TRUE(error) << c.to;
  EXPECT_EQ(fs::path(error->file()).filename(), fs::path(c.file).filename()) << error->what();
  EXPECT_EQ(error->line(), line) << error->what();
}

INSTANTIATE_TEST_SUITE_P(
    MissionAndMenu, BentWiring,
    ::testing::Values(
        // A label that is not there.
        Case{"Resources/Mission/Mission.yaml", "reasonText: HUD/EndGamePanel/ReasonText",
             "reasonText: HUD/EndGamePanel/NoSuchText"},
        // A button field pointed at a panel, which has no button.
        Case{"Resources/Mission/Mission.yaml", "pauseButton: HUD/PauseButton", "pauseButton: HUD/PausePanel"},
        // A slider field pointed at a label.
        Case{"Resources/Mission/Mission.yaml", "fuelSlider: HUD/FuelSlider", "fuelSlider: HUD/ReservesText"},
        // An image field pointed at a label.
        Case{"Resources/Mission/Mission.yaml", "warningSirenImage: HUD/WarningSiren",
             "warningSirenImage: HUD/GameOverText"},
        // A tab of the menu that is not a button.
        Case{"Resources/Menu/MainMenu.yaml", "BottomTabs/ShopTab,", "BottomTabs,"}));

}  // namespace
