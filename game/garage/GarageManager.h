#pragma once
// The garage (menu panel 1): the catalogue of drone models one at a time, each built in the
// hangar with its equipped parts, with its name, description, flag and price; buying (through the
// shop's AutoPay; buying does not choose), choosing the model to fly, and the way to the upgrade
// and customisation panels of the chosen model. On the tutorial level the garage is held to the
// first model, shown as owned and chosen, with browsing off.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"
#include "engine/core/SingleInstance.h"
#include "game/garage/ArrowSlide.h"
#include "game/mission/drones/DroneData.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class JsonWriter;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class GarageManager : public engine::Component, public engine::SingleInstance<GarageManager> {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  // ---- settings (scene data) ------------------------------------------------------------------
  // The catalogue in browsing order; left empty in the scene, it is the mission controller's.
  std::vector<DroneData> allDrones;
  engine::Ref<engine::Text> nameText, descText, priceText;
  engine::Ref<engine::Image> flagImage;
  ObjRef buyButtonObj, selectButtonObj, selectedButtonObj;
  engine::Ref<engine::Button> openCustomizationButton;
  // The customisation panel's way back.
  engine::Ref<engine::Button> closeCustomizationButton;
  engine::Ref<engine::CanvasGroup> upgradesCanvasGroup;
  engine::Ref<engine::Button> nextButton, prevButton;
  engine::Ref<engine::RectTransform> nextButtonParent, prevButtonParent;
  ObjRef upgradesPanel, customizationPanel;
  float animationDuration = 0.4f;
  float nextShownX = 0, prevShownX = 0;
  float nextHiddenX = 300, prevHiddenX = -300;

  // ---- state ----------------------------------------------------------------------------------
  int32_t currentIndex = 0;
  bool isNextVisible = false, isPrevVisible = false;

  static void Reflect(engine::TypeBuilder<GarageManager>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void NextDrone();
  void PreviousDrone();
  void OnBuyClicked();
  void OnSelectClicked();
  void OpenCustomizationPanel();
  void CloseCustomizationPanel();
  void RefreshToEquippedDrone();
  void UpdateGarageUI();

  // The model on display, or nullptr with an empty catalogue.
  const DroneData* Displayed() const;
  // Owned and chosen as the garage shows them (the tutorial level counts model 0 as both).
  bool IsDisplayedOwned() const;
  bool IsDisplayedChosen() const;
  bool IsCustomizationOpen() const;

 private:
  engine::Subscription tabHeard_;
  engine::Subscription panelHeard_;
  void SnapArrowsHidden();
  void SlideArrow(bool next, bool visible);
  void WriteState(engine::JsonWriter& w) const;

  ArrowSlide nextSlide_, prevSlide_;
};

}  // namespace game
