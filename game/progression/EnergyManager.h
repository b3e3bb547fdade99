#pragma once
// The energy that pays for missions, and the top bar beside it. One unit is charged per mission;
// units come back one per energyRechargeMinutes up to maxEnergy, also while the app is closed or in
// the background, and the shop can sell units above the maximum. The count and the time of the next
// unit live in the preference store. The same component draws the player's level and rank badge
// in the top bar, and owns the energy details panel and the out-of-energy popup.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/DateTime.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class JsonWriter;
}  // namespace engine

namespace game {

class EnergyManager : public engine::Component, public engine::SingleInstance<EnergyManager> {
 public:
  static constexpr const char* kCurrentEnergyKey = "CurrentEnergy";
  static constexpr const char* kNextEnergyTimeKey = "NextEnergyTime";
  // "انرژی کامل" (energy full), stored shaped.
  static constexpr const char* kFullEnergyText = "\uFEDE\uFEE3\uFE8E\uFB90 \uFBFC\uFB8A\uFEAE\uFEE7\uFE8D";

  // ---- settings (scene data) ------------------------------------------------------------------
  int32_t maxEnergy = 10;
  int32_t energyRechargeMinutes = 15;
  // Rank badge per rank index.
  std::vector<engine::AssetRef<engine::Sprite>> smallRankSprites;
  // One bar segment per unit, in order; segment i is lit while i < currentEnergy.
  std::vector<engine::Ref<engine::GameObject>> energySprites;
  engine::Ref<engine::GameObject> energyDetailsPanel;
  engine::Ref<engine::Text> detailEnergyCountText;
  engine::Ref<engine::Text> detailTimerText;
  engine::Ref<engine::Text> topBarEnergyNumberText;
  engine::Ref<engine::Text> miniRankText;
  engine::Ref<engine::Image> topBarRankIcon;
  engine::Ref<engine::GameObject> outOfEnergyPopup;
  // Bound when the component is created: the top bar's energy button opens the details; the
  // details panel and the popup each have a way to the shop and a close button.
  engine::Ref<engine::Button> openDetailsButton;
  engine::Ref<engine::Button> closeDetailsButton;
  engine::Ref<engine::Button> detailsShopButton;
  engine::Ref<engine::Button> popupShopButton;
  engine::Ref<engine::Button> popupCloseButton;

  // ---- state ----------------------------------------------------------------------------------
  // May exceed maxEnergy after a purchase.
  int32_t currentEnergy = 10;
  // When the next unit arrives (local time).
  engine::DateTime nextEnergyTime;

  static void Reflect(engine::TypeBuilder<EnergyManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // False (with the popup and the error sound) when no unit is left.
  bool UseEnergy();
  void AddEnergy(int amount, bool canExceedMax);
  void UpdateRankUI();
  void OpenEnergyDetails();
  void CloseEnergyDetails();
  void RedirectToShopForEnergy();

  void LoadEnergy();
  void SaveEnergy();
  void UpdateUI();
  // What the details panel's timer shows now: mm:ss in Persian digits, or the full-energy text.
  std::string TimerText() const;

 private:
  // The top bar's level and badge.
  void ShowRank(int32_t playerLevel, int32_t rankIndex);
  engine::Subscription rankHeard_;
  engine::Subscription tabHeard_;
  // Every unit due since nextEnergyTime (one for that moment, one per full period since, capped at
  // the maximum), with the rhythm kept from the first missed unit. Only while below the maximum
  // and once the time has come.
  bool CatchUp();
  engine::DateTime Now() const;
  engine::TimeSpan Period() const;
  void ShowTimer();
  void WriteState(engine::JsonWriter& w) const;

  int shownTimer_ = -1;  // whole seconds on the timer label; -2: the full-energy text; -1: none yet
};

}  // namespace game
