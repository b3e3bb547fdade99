#pragma once
// What the web build tells the page it runs in (web/shell.html), and what the page and its tests
// read back. Only in the web build.
#ifdef __EMSCRIPTEN__
namespace app {

// Asks the page to keep the screen on while a mission runs (the browser's screen wake lock) and
// lets it go in the menus; called after every frame, it tells the page only of a change.
void KeepScreenAwakeDuringMissions();

// The milliseconds the game's own code took in one frame (stepping and drawing), summed up for
// pahpad_frame_cost(): the cost of a frame apart from the browser's compositing.
void RecordFrameCost(double milliseconds);

}  // namespace app
#endif
