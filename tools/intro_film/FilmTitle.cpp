/*
 * Builds the film's title as a live label in the scene and computes how opaque it is at a given
 * moment. AddTitle shapes the name through TitleText and returns the label with alpha 0; the film
 * then writes TitleAlpha into its colour before each step and marks the vertices dirty.
 */
#include "tools/intro_film/FilmTitle.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "game/text/PersianTextEngine.h"

namespace film {

std::string TitleText() { return game::PersianTextEngine::Fix(kGameName); }

float TitleAlpha(double t) {
  if (t < 0.6) return 0;
  // Linear over 0.8 s: t = 1.0 gives 0.4 / 0.8 = 0.5, and the fade out passes 0.5 again at t =
  // 4.6.
  if (t < 1.4) return static_cast<float>((t - 0.6) / 0.8);
  if (t < 4.2) return 1;
  if (t < 5.0) return static_cast<float>((5.0 - t) / 0.8);
  return 0;
}

engine::Text* AddTitle(engine::Engine& e) {
  engine::GameObject* root = e.CreateObject("FilmTitle");
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 1000;
  // The label hangs under the canvas object because the film, when it switches the screen canvases
  // off, spares the one at the root of the title's transform.
  engine::GameObject* label = e.CreateObject("Title", &root->transform());
  // A band across the frame whose middle sits 18 % of the way down (the reference canvas is
  // 1080 x 1920, its origin at the bottom left).
  label->AddComponent<engine::RectTransform>()->Place(engine::Vec2(0.5f, 0.82f), engine::Vec2(1040, 320),
                                                      engine::Vec2(0, -80));
  auto* text = label->AddComponent<engine::Text>();
  text->SetText(TitleText());
  text->fontStyle = engine::FontStyle::Bold;
  text->fontSize = 240;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text->verticalOverflow = engine::VerticalWrapMode::Overflow;
  text->color = engine::Color(0xcd / 255.0f, 0xb0 / 255.0f, 0x7a / 255.0f, 0);
  auto* outline = label->AddComponent<engine::TextEffect>();
  outline->style = engine::TextEffectStyle::Outline;
  outline->effectColor = engine::Color(0x1c / 255.0f, 0x1e / 255.0f, 0x22 / 255.0f, 1);
  outline->effectDistance = engine::Vec2(10, -10);
  return text;
}

}  // namespace film
