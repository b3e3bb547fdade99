#pragma once
// The promotion ceremony: when the menu scene starts after the win that raised the rank, the new
// rank's large badge and title pop up with fireworks and a fanfare. The save manager keeps the
// rank pending until the pop has finished, so an app closed before then shows the ceremony at the
// next start of the menu, and never twice.
#include <cstdint>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class AudioClip;
class Button;
class GameObject;
class Image;
class JsonWriter;
class ParticleSystem;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class PromotionUI : public engine::Component, public engine::SingleInstance<PromotionUI> {
 public:
  // ---- scene data -----------------------------------------------------------------------------
  engine::Ref<engine::GameObject> promotionPanel;
  engine::Ref<engine::Image> newRankIcon;
  engine::Ref<engine::Text> rankTitleText;
  // Played with every particle system under it.
  engine::Ref<engine::ParticleSystem> fireworksVFX;
  engine::AssetRef<engine::AudioClip> promotionFanfareSound;
  // Large badge per rank, in rank order.
  std::vector<engine::AssetRef<engine::Sprite>> rankLargeSprites;
  // Bound when the component is created.
  engine::Ref<engine::Button> closeButton;

  static constexpr float kDelay = 0.5f;
  static constexpr float kPopSeconds = 0.4f;

  static void Reflect(engine::TypeBuilder<PromotionUI>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CheckForPromotion();
  void ClosePromotionPanel();
  bool IsShowing() const;
  // Ceremonies begun in this scene (the pop may still be running).
  int ceremoniesShown() const { return ceremoniesShown_; }
  int32_t shownRank() const { return shownRank_; }

  // The panel's scale t seconds into the pop: 1 + 0.5x^3 + 0.5x^2 with x = t/0.4 - 1, exactly 1
  // from the end on.
  static float PopScale(float t);

 private:
  engine::Routine Ceremony(int32_t rank);
  void SetPanelScale(float s);
  void WriteState(engine::JsonWriter& w) const;

  engine::RoutineHandle ceremony_;
  int ceremoniesShown_ = 0;
  int32_t shownRank_ = -1;
};

}  // namespace game
