/*
 * Runs a state change in a fixed order (exit step, new state, enter step, announcement) and keeps
 * the state that a pause interrupted.
 */
#include "game/mission/MissionFlow.h"

#include "engine/assets/Reflection.h"

namespace game {

const std::vector<std::pair<GameState, const char*>>& EnumNamesOf(GameState) {
  static const std::vector<std::pair<GameState, const char*>> names = {
      {GameState::InMenu, "InMenu"},
      {GameState::PlayTabSelected, "PlayTabSelected"},
      {GameState::LaunchPrep, "LaunchPrep"},
      {GameState::Boosting, "Boosting"},
      {GameState::Flying, "Flying"},
      {GameState::Orbiting, "Orbiting"},
      {GameState::Exploded, "Exploded"},
      {GameState::OutOfFuel, "OutOfFuel"},
      {GameState::Won, "Won"},
      {GameState::Paused, "Paused"}};
  return names;
}

const char* MissionFlow::Name(GameState s) { return engine::EnumName(s); }

void MissionFlow::SetSteps(Step onExit, Step onEnter, std::function<void(GameState, GameState)> announce) {
  onExit_ = std::move(onExit);
  onEnter_ = std::move(onEnter);
  announce_ = std::move(announce);
}

void MissionFlow::ChangeTo(GameState next) {
  if (next == state_) return;
  const GameState from = state_;
  // During the exit step state() still gives the old state; the enter step already reads the new
  // one.
  if (onExit_) onExit_(from);
  state_ = next;
  if (onEnter_) onEnter_(next);
  // The old state is gone from state_ by now, hence the copy in from.
  if (announce_) announce_(from, next);
}

void MissionFlow::Pause() {
  // Stored first, because ChangeTo overwrites state_.
  stateBeforePause_ = state_;
  ChangeTo(GameState::Paused);
}

void MissionFlow::Resume() { ChangeTo(stateBeforePause_); }

}  // namespace game
