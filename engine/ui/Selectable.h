#pragma once
// Base of the controls (button, toggle, slider, input field): whether it takes touches, and how it
// looks when normal, pressed, selected or disabled, by tinting its target graphic or swapping the
// target image's sprite. It is disabled when not interactable itself or under a fade group that is
// not interactable. Colour fades run on real time.
#include "engine/assets/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

// ColorTintAndSpriteSwap: each look's sprite (when given) tinted by that look's colour, so a
// button keeps the colour its scene or code gives it and still changes shape when pressed.
enum class SelectableTransition { None, ColorTint, SpriteSwap, ColorTintAndSpriteSwap };
const std::vector<std::pair<SelectableTransition, const char*>>& EnumNamesOf(SelectableTransition);

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  static void Reflect(RecordBuilder<ColorBlock>& b);
};

// The sprites shown in the other looks; the image's own sprite is the normal look.
struct SpriteState {
  AssetRef<Sprite> pressedSprite;
  AssetRef<Sprite> selectedSprite;
  AssetRef<Sprite> disabledSprite;
  static void Reflect(RecordBuilder<SpriteState>& b);
};

class Selectable : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class State { Normal, Pressed, Selected, Disabled };

  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the same object
  ColorBlock colors;
  SpriteState spriteState;

  template <class T>
  static void ReflectSelectable(TypeBuilder<T>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors)
        .Field("spriteState", &Selectable::spriteState);
  }

  // Interactable itself and allowed by every fade group above.
  bool IsInteractable() const { return interactable && groupsAllowInteraction(); }
  State currentState() const { return state_; }
  bool isPressed() const { return pressed_; }
  bool isSelected() const;
  // Shows the current look at once (no fade).
  void ApplyStateNow();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  void Awake() override;
  void OnDisable() override;

 protected:
  void OnCanvasUpdate(float dt) override;
  Graphic* target() const;

 private:
  void ApplyState(bool instant);
  void SwapSprite(Graphic& g);
  State Evaluate() const;

  State state_ = State::Normal;
  bool pressed_ = false;
  bool applied_ = false;
  // Sprite swap: the image's own sprite, put back in the normal look.
  std::shared_ptr<Sprite> normalSprite_;
  const Sprite* shownSprite_ = nullptr;
  uint32_t spritesSeen_ = 0;  // the image's spritesGiven() when its look was last set
  bool hasNormalSprite_ = false;
  Color fadeFrom_ = Color::White(), fadeTo_ = Color::White();
  float fadeTime_ = 0, fadeLength_ = 0;
};

}  // namespace engine
