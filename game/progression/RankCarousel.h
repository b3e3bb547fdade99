#pragma once
// The rank browser: every rank in turn with its large badge, its title, whether the player holds it
// and, for the ranks above, the missions still needed and the progress towards them. The two
// arrows slide out of view at either end of the list (exponential smoothing, on real time). The
// player's rank is taken when the panel opens and stays while browsing. Opening it closes the
// settings panel.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class JsonWriter;
class RectTransform;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class RankCarousel : public engine::Component {
 public:
  // "ﻩﺪﺷ ﺯﺎﺑ" (unlocked), stored shaped.
  static constexpr const char* kUnlockedText = "\uFEE9\uFEAA\uFEB7 \uFEAF\uFE8E\uFE91";
  // " :ﺯﺎﯿﻧ ﺩﺭﻮﻣ ﺕﺎﯿﻠﻤﻋ" (missions needed:), stored shaped; the number goes before it.
  static constexpr const char* kMissionsNeededText =
      " :\uFEAF\uFE8E\uFBFF\uFEE7 \uFEA9\uFEAD\uFEEE\uFEE3 \uFE95\uFE8E\uFBFF\uFEE0\uFEE4\uFECB";

  // ---- scene data -----------------------------------------------------------------------------
  // Large badge per rank, in rank order.
  std::vector<engine::AssetRef<engine::Sprite>> largeRankSprites;
  engine::Ref<engine::Image> rankLargeImage;
  engine::Ref<engine::Text> rankNameText;
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::Slider> progressSlider;
  engine::Ref<engine::RectTransform> nextButtonPanel;
  engine::Ref<engine::RectTransform> prevButtonPanel;
  // What OpenPanel shows and ClosePanel hides; this component's own object when unset.
  engine::Ref<engine::GameObject> panel;
  // Bound when the component is created; each optional.
  engine::Ref<engine::Button> openButton;
  engine::Ref<engine::Button> closeButton;
  float slideOffset = 250;
  float slideSpeed = 8;

  // ---- state ----------------------------------------------------------------------------------
  int32_t currentIndex = 0;
  int32_t playerCurrentRankIndex = 0;
  float nextStartX = 0;
  float prevStartX = 0;
  bool isInitialized = false;

  static void Reflect(engine::TypeBuilder<RankCarousel>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OpenPanel();
  void ClosePanel();
  bool IsOpen() const;
  void NextRank();
  void PrevRank();
  void UpdateCarouselUI(bool isInstant);

  // The bar for rank i with the given wins: 1 for a rank already held, otherwise the share of the
  // way from the previous milestone (0 before the first) to this one, clamped to 0..1.
  static float Progress(const std::vector<int32_t>& milestones, int32_t rank, int32_t heldRank,
                        int32_t missionsCompleted);

 private:
  engine::Subscription tabHeard_;
  // One arrow's slide towards its target x; inactive once it has arrived.
  struct Slide {
    float target = 0;
    bool running = false;
  };
  void TakeStartPositions();
  void Place(engine::RectTransform* arrow, Slide& slide, float target, bool isInstant);
  void Step(engine::RectTransform* arrow, Slide& slide, float dt);
  engine::GameObject& PanelObject();
  void WriteState(engine::JsonWriter& w) const;

  Slide nextSlide_, prevSlide_;
  bool wired_ = false;
};

}  // namespace game
