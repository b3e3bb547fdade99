#pragma once
// The part customisation panel of the garage, for the model the player owns and flies: a button
// per part category the model offers, the three models of the chosen category stepped through
// with two arrows and mounted on the drone in the hangar at once, buying the locked ones (model 1
// for coins, model 2 for diamonds; a bought model is equipped at once) and equipping one per
// category. Previews are never saved: leaving the panel rebuilds the drone from the saved choice.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Selectable.h"
#include "game/garage/ArrowSlide.h"

namespace engine {
class JsonWriter;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class DroneBody;
struct DroneData;

class CustomizationManager : public engine::Component, public engine::SingleInstance<CustomizationManager> {
 public:
  struct PartCategoryButton {
    // The category as the drone body and the save keys name it ("Wings").
    std::string categoryID;
    // Its Persian name in logical order, shaped when shown.
    std::string categoryPersian;
    engine::Ref<engine::GameObject> buttonObj;

    static void Reflect(engine::RecordBuilder<PartCategoryButton>& b) {
      b.Field("categoryID", &PartCategoryButton::categoryID)
          .Field("categoryPersian", &PartCategoryButton::categoryPersian)
          .Field("buttonObj", &PartCategoryButton::buttonObj);
    }
  };

  static constexpr int32_t kPartModels = 3;
  static constexpr int32_t kCoinPartPrice = 500;
  static constexpr int32_t kDiamondPartPrice = 50;
  // Logical order, shaped when shown.
  static constexpr const char* kChooseSectionText = "یک بخش را انتخاب کنید";
  static constexpr const char* kModelWord = "مدل ";
  static constexpr const char* kChosenText = "انتخاب شده";
  static constexpr const char* kChooseText = "انتخاب";

  // ---- settings (scene data) ------------------------------------------------------------------
  std::vector<PartCategoryButton> categoryButtons;
  engine::Ref<engine::Text> partCategoryText, partNameText, partPriceText;
  engine::Ref<engine::GameObject> buyButton, equipButton;
  engine::Ref<engine::Text> equipButtonText;
  engine::Ref<engine::RectTransform> leftModelBtnRect, rightModelBtnRect;
  float leftHiddenX = -300, leftVisibleX = -50;
  float rightHiddenX = 300, rightVisibleX = 50;
  float animationDuration = 0.35f;
  // The look of the chosen category's button; the others keep the look the scene gave them.
  engine::ColorBlock chosenCategoryColors;

  // ---- state ----------------------------------------------------------------------------------
  int32_t activeDroneID = -1;  // -1 forces a rebuild
  std::string currentActiveCategory;
  int32_t currentPartIndex = 0;

  static void Reflect(engine::TypeBuilder<CustomizationManager>& t);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SelectCategory(const std::string& catID, const std::string& persianName);
  void NextPart();
  void PrevPart();
  void OnBuyClicked();
  void OnEquipClicked();
  void RebuildCategoryButtons(int32_t droneID);
  void ResetPanelUI();
  void RefreshPanel();

  // Whether a model's category list offers this category: each entry may list several names
  // split by ","; names match with white space trimmed and letter case ignored.
  static bool Offers(const std::vector<std::string>& customizableCategories, std::string_view categoryID);

  // The panel for the state dump: open or not, the model, the category and the part model on
  // display (null while closed or with no category chosen), the category buttons shown, the price
  // and the buy / equip buttons.
  void WriteState(engine::JsonWriter& w) const;

 private:
  // The garage's catalogue, or nullptr without a garage.
  const std::vector<DroneData>* Catalogue() const;
  static DroneBody* Body();
  // Every category button in its own look, the chosen category's in chosenCategoryColors.
  void ShowChosenCategory();

  ArrowSlide leftSlide_, rightSlide_;
  std::vector<engine::ColorBlock> ownColors_;  // each category button's look from the scene
};

}  // namespace game
