/*
 * Boils a control's interactability, press and selection down to one state and shows it on the
 * target graphic. The pointer handlers only record the press and move the event system's
 * selection; they draw nothing. OnCanvasUpdate evaluates the state again on each call, and a
 * change goes through ApplyState, which swaps the sprite at once and starts a colour fade that
 * later updates carry on.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/Assets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const std::vector<std::pair<SelectableTransition, const char*>>& EnumNamesOf(SelectableTransition) {
  static const std::vector<std::pair<SelectableTransition, const char*>> names = {
      {SelectableTransition::None, "None"},
      {SelectableTransition::ColorTint, "ColorTint"},
      {SelectableTransition::SpriteSwap, "SpriteSwap"},
      {SelectableTransition::ColorTintAndSpriteSwap, "ColorTintAndSpriteSwap"}};
  return names;
}

void ColorBlock::Reflect(RecordBuilder<ColorBlock>& b) {
  b.Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void SpriteState::Reflect(RecordBuilder<SpriteState>& b) {
  b.Field("pressedSprite", &SpriteState::pressedSprite)
      .Field("selectedSprite", &SpriteState::selectedSprite)
      .Field("disabledSprite", &SpriteState::disabledSprite);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

Graphic* Selectable::target() const { return targetGraphic.get(); }

bool Selectable::isSelected() const {
  UiSystem* s = ui();
  return s && s->eventSystem() && s->eventSystem()->currentSelectedGameObject() == &gameObject();
}

// The order of the tests is the priority. A press also selects the control, so while held it must
// test as Pressed first; on release it falls to Selected.
Selectable::State Selectable::Evaluate() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (isSelected()) return State::Selected;
  return State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  if (UiSystem* s = ui(); s && s->eventSystem()) s->eventSystem()->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() {
  UiBehaviour::OnDisable();
  pressed_ = false;
  // isSelected() is true only when the UI system and its event system exist, so neither needs a
  // null check here.
  if (isSelected()) ui()->eventSystem()->SetSelectedGameObject(nullptr);
}

void Selectable::ApplyStateNow() {
  state_ = Evaluate();
  ApplyState(true);
}

void Selectable::OnCanvasUpdate(float dt) {
  const State now = Evaluate();
  // The first update applies the look without a fade, even when the state is still Normal.
  if (!applied_ || now != state_) {
    state_ = now;
    ApplyState(!applied_);
    applied_ = true;
  }
  if (fadeTime_ < fadeLength_) {
    fadeTime_ += dt;
    if (Graphic* g = target())
      g->SetTint(Lerp(fadeFrom_, fadeTo_, fadeLength_ > 0 ? fadeTime_ / fadeLength_ : 1));
  }
}

void Selectable::ApplyState(bool instant) {
  Graphic* g = target();
  if (!g) return;
  const bool tints = transition == SelectableTransition::ColorTint ||
                     transition == SelectableTransition::ColorTintAndSpriteSwap;
  const bool swaps = transition == SelectableTransition::SpriteSwap ||
                     transition == SelectableTransition::ColorTintAndSpriteSwap;
  if (swaps) SwapSprite(*g);
  if (tints) {
    Color c = colors.normalColor;
    switch (state_) {
      case State::Pressed:
        c = colors.pressedColor;
        break;
      case State::Selected:
        c = colors.selectedColor;
        break;
      case State::Disabled:
        c = colors.disabledColor;
        break;
      case State::Normal:
        break;
    }
    c = c * colors.colorMultiplier;
    c.a = Clamp01(c.a);
    // Starts from the tint on show, so a state change in the middle of a fade carries on without a
    // jump. The update that starts a fade also advances it: with 0.1 s and a dt of 0.02 the tint
    // has already moved a fifth of the way.
    fadeFrom_ = g->tint();
    fadeTo_ = c;
    fadeTime_ = 0;
    fadeLength_ = instant ? 0 : colors.fadeDuration;
    // A zero length never passes the fade test in OnCanvasUpdate, so the tint has to be set here.
    if (fadeLength_ <= 0) g->SetTint(c);
  } else if (swaps) {
    g->SetTint(Color::White());
  }
}

void Selectable::SwapSprite(Graphic& g) {
  auto* image = dynamic_cast<Image*>(&g);
  if (!image) return;
  // A sprite given by the game since the last look (or, set directly, one other than the one last
  // shown) is the normal look now.
  if (!hasNormalSprite_ || image->sprite.get() != shownSprite_ || image->spritesGiven() != spritesSeen_) {
    normalSprite_ = image->sprite.asset;
    hasNormalSprite_ = true;
  }
  // The write to sprite.asset below does not raise this count, so a swap made here is not taken
  // for a sprite given by the game.
  spritesSeen_ = image->spritesGiven();
  std::shared_ptr<Sprite> s;
  switch (state_) {
    case State::Pressed:
      s = spriteState.pressedSprite.asset;
      break;
    case State::Selected:
      s = spriteState.selectedSprite.asset;
      break;
    case State::Disabled:
      s = spriteState.disabledSprite.asset;
      break;
    case State::Normal:
      break;
  }
  // A look without a sprite of its own falls back to the normal one.
  image->sprite.asset = s ? s : normalSprite_;
  shownSprite_ = image->sprite.get();
}

}  // namespace engine
