// The HUD's table: which pieces a state shows and which a covering screen lets through. The rows
// that matter most are the ones a player sees wrongly when they slip: nothing of the flight over
// the replay and the end screens, nothing of the launch site once a launch is being prepared.
#include <gtest/gtest.h>

#include "game/mission/MissionHud.h"

namespace {

using game::GameState;
using game::MissionHud;
using P = MissionHud::Piece;
using C = MissionHud::Cover;

constexpr P kAllPieces[] = {P::TapToStart,    P::HoldToFly,   P::ProfileChip, P::SettingsButton,
                            P::ReturnButton,  P::Instruction, P::BoostBar,    P::Speed,
                            P::FuelBar,       P::Readouts,    P::Siren,       P::PauseButton,
                            P::OutOfFuelText, P::PowerUps,    P::UcavCombat,  P::Dodges};

TEST(HudTable, TheVictoryStateAndTheScreensOverAMissionsEndShowNoPiece) {
  for (P p : kAllPieces) {
    EXPECT_FALSE(MissionHud::ShownIn(GameState::Won, p)) << static_cast<int>(p);
    for (C c : {C::EndScreen, C::Replay, C::Film, C::MenuPanel})
      EXPECT_FALSE(MissionHud::ShownUnder(c, p)) << static_cast<int>(p) << " under " << static_cast<int>(c);
  }
}

TEST(HudTable, TheLaunchSitesPiecesBelongToThePlayTabAndTheFlightsToTheFlight) {
  struct Row {
    GameState state;
    std::vector<P> shown, hidden;
  } rows[] = {
      {GameState::PlayTabSelected,
       {P::TapToStart, P::ProfileChip, P::SettingsButton},
       {P::HoldToFly, P::Speed, P::Readouts, P::PauseButton}},
      {GameState::LaunchPrep,
       {P::HoldToFly, P::ReturnButton, P::Readouts},
       {P::TapToStart, P::ProfileChip, P::SettingsButton, P::Speed}},
      {GameState::Boosting,
       {P::Instruction, P::BoostBar, P::Speed, P::FuelBar},
       {P::SettingsButton, P::PauseButton}},
      {GameState::Flying,
       {P::Speed, P::FuelBar, P::PauseButton, P::PowerUps},
       {P::SettingsButton, P::ProfileChip, P::UcavCombat, P::BoostBar}},
      {GameState::Orbiting, {P::UcavCombat, P::PauseButton}, {P::PowerUps, P::SettingsButton}},
      {GameState::Exploded, {P::Readouts}, {P::Speed, P::FuelBar, P::PauseButton, P::SettingsButton}},
  };
  for (const Row& r : rows) {
    for (P p : r.shown)
      EXPECT_TRUE(MissionHud::ShownIn(r.state, p)) << static_cast<int>(r.state) << "/" << static_cast<int>(p);
    for (P p : r.hidden)
      EXPECT_FALSE(MissionHud::ShownIn(r.state, p))
          << static_cast<int>(r.state) << "/" << static_cast<int>(p);
  }
}

TEST(HudTable, TheSettingsHideTheTapPromptAndThePauseKeepsOnlyTheGauges) {
  EXPECT_FALSE(MissionHud::ShownUnder(C::Settings, P::TapToStart));
  EXPECT_TRUE(MissionHud::ShownUnder(C::Settings, P::SettingsButton));
  for (P p : {P::Speed, P::FuelBar}) EXPECT_TRUE(MissionHud::ShownUnder(C::Pause, p));
  for (P p : {P::Readouts, P::PauseButton, P::PowerUps}) EXPECT_FALSE(MissionHud::ShownUnder(C::Pause, p));
  // The menu's opening fades the prompt in itself; nothing else of the site shows through it.
  EXPECT_TRUE(MissionHud::ShownUnder(C::MenuOpening, P::TapToStart));
  EXPECT_FALSE(MissionHud::ShownUnder(C::MenuOpening, P::ProfileChip));
}

}  // namespace
