#pragma once
// The mission's state machine: the one owner of the mission's state and the only code that
// changes it. Every change runs the exit step of the state left and the enter step of the state
// entered; the mission's components hang their reactions on those steps (the HUD shows what the
// new state shows) and everyone else reads the state or asks for a change here.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

enum class GameState : int32_t {
  InMenu = 0,
  PlayTabSelected = 1,
  LaunchPrep = 2,
  Boosting = 3,
  Flying = 4,
  Orbiting = 5,
  Exploded = 6,
  OutOfFuel = 7,
  Won = 8,
  Paused = 9,
};

const std::vector<std::pair<GameState, const char*>>& EnumNamesOf(GameState);

// Announced on the engine's event channel after each change of the mission's state, once the
// enter step has run.
struct MissionStateChanged {
  GameState from;
  GameState to;
};

class MissionFlow {
 public:
  using Step = std::function<void(GameState)>;

  GameState state() const { return state_; }
  // The state a pause interrupted; InMenu until the first pause.
  GameState stateBeforePause() const { return stateBeforePause_; }
  bool Is(GameState s) const { return state_ == s; }
  // The launch site's states, before a launch begins.
  bool InMenuStates() const { return state_ == GameState::InMenu || state_ == GameState::PlayTabSelected; }

  // Leaves the current state (its exit step), enters next (its enter step) and announces the
  // change. A change to the state already held runs no step.
  void ChangeTo(GameState next);
  // Into Paused, remembering the state it interrupts.
  void Pause();
  // Back to the state the pause interrupted (InMenu when there was none).
  void Resume();

  // The steps, one per state; set by the mission's owner at creation.
  void SetSteps(Step onExit, Step onEnter, std::function<void(GameState, GameState)> announce);

  static const char* Name(GameState s);

 private:
  GameState state_ = GameState::InMenu;
  GameState stateBeforePause_ = GameState::InMenu;
  Step onExit_, onEnter_;
  std::function<void(GameState, GameState)> announce_;
};

}  // namespace game
