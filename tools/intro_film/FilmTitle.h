#pragma once
// The intro film's title over the launch site: the game's name shaped by the game's own text
// engine and drawn by the game's own labels, as the loading screen and every screen show Persian.
// (A video tool's text filter would reorder a text that is already in visual order, and show the
// name backwards.)
#include <string>

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace film {

// The game's name in logical order, as the loading screen's wordmark spells it.
inline constexpr const char* kGameName = "پهپاد";

// kGameName in visual order, in the presentation forms a label draws.
std::string TitleText();

// The title's opacity t seconds into the film: in over 0.6 to 1.4 s, held, out over 4.2 to 5 s.
float TitleAlpha(double t);

// A screen canvas above every other holding the title label, centred near the top of the frame;
// the label starts transparent (see TitleAlpha).
engine::Text* AddTitle(engine::Engine& e);

}  // namespace film
