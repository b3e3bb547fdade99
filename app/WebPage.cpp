#include "app/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "game/mission/DroneController.h"

// clang-format off
EM_JS(void, pahpad_keep_awake, (int on), {
  if (Module.pahpadKeepAwake) Module.pahpadKeepAwake(!!on);
});
// clang-format on

namespace {
bool awake = false;
double costTotal = 0;
long costFrames = 0;
}  // namespace

// The mean cost of the frames since the last call, in milliseconds (0 when none ran).
extern "C" EMSCRIPTEN_KEEPALIVE double pahpad_frame_cost() {
  const double mean = costFrames > 0 ? costTotal / static_cast<double>(costFrames) : 0;
  costTotal = 0;
  costFrames = 0;
  return mean;
}

namespace app {

void KeepScreenAwakeDuringMissions() {
  using State = game::DroneController::GameState;
  const game::DroneController* mission = game::DroneController::Instance();
  // From the launch on, through the flight and its end screens, until the menu is back.
  const bool underway =
      mission && mission->state() != State::InMenu && mission->state() != State::PlayTabSelected;
  if (underway == awake) return;
  awake = underway;
  pahpad_keep_awake(underway ? 1 : 0);
}

void RecordFrameCost(double milliseconds) {
  costTotal += milliseconds;
  ++costFrames;
}

}  // namespace app
#endif
