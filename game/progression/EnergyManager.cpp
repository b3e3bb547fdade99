/*
 * Keeps the player's energy count, which refills one unit per period up to a maximum, and shows it
 * in the menu. The state is a pair, the count and the time the next unit falls due, both held in
 * the preferences. CatchUp turns elapsed time into units and runs on load, each frame and on
 * return to the app. AddEnergy and UseEnergy change the count and end in SaveEnergy, which stores
 * the pair and redraws. The due time has meaning only below the maximum.
 */
#include "game/progression/EnergyManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/menus/MenuEvents.h"
#include "game/menus/MenuManager.h"
#include "game/progression/EnergyEvents.h"
#include "game/save/SaveEvents.h"
#include "game/save/SaveManager.h"

namespace game {

void EnergyManager::Reflect(engine::TypeBuilder<EnergyManager>& t) {
  t.Field("maxEnergy", &EnergyManager::maxEnergy)
      .Field("energyRechargeMinutes", &EnergyManager::energyRechargeMinutes)
      .Field("smallRankSprites", &EnergyManager::smallRankSprites)
      .Field("energySprites", &EnergyManager::energySprites)
      .Field("energyDetailsPanel", &EnergyManager::energyDetailsPanel)
      .Field("detailEnergyCountText", &EnergyManager::detailEnergyCountText)
      .Field("detailTimerText", &EnergyManager::detailTimerText)
      .Field("topBarEnergyNumberText", &EnergyManager::topBarEnergyNumberText)
      .Field("miniRankText", &EnergyManager::miniRankText)
      .Field("topBarRankIcon", &EnergyManager::topBarRankIcon)
      .Field("outOfEnergyPopup", &EnergyManager::outOfEnergyPopup)
      .Field("openDetailsButton", &EnergyManager::openDetailsButton)
      .Field("closeDetailsButton", &EnergyManager::closeDetailsButton)
      .Field("detailsShopButton", &EnergyManager::detailsShopButton)
      .Field("popupShopButton", &EnergyManager::popupShopButton)
      .Field("popupCloseButton", &EnergyManager::popupCloseButton);
}

void EnergyManager::Awake() {
  // A second instance leaves here, before it hooks up any button, event or state writer.
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  if (openDetailsButton) openDetailsButton->onClick.AddListener([this] { OpenEnergyDetails(); });
  if (closeDetailsButton) closeDetailsButton->onClick.AddListener([this] { CloseEnergyDetails(); });
  if (detailsShopButton) detailsShopButton->onClick.AddListener([this] { RedirectToShopForEnergy(); });
  if (popupShopButton) popupShopButton->onClick.AddListener([this] { RedirectToShopForEnergy(); });
  if (popupCloseButton)
    popupCloseButton->onClick.AddListener([this] {
      if (outOfEnergyPopup) outOfEnergyPopup->SetActive(false);
    });
  engine().AddStateWriter("energy", [this](engine::JsonWriter& w) { WriteState(w); });
  // Both subscriptions capture this object, so OnDestroy resets them before it goes away.
  rankHeard_ = engine().events().Subscribe<RankDisplayChanged>(
      [this](const RankDisplayChanged& e) { ShowRank(e.playerLevel, e.rankIndex); });
  tabHeard_ =
      engine().events().Subscribe<MenuTabChosen>([this](const MenuTabChosen&) { CloseEnergyDetails(); });
}

// Reads the rank once at the start; later changes arrive through the RankDisplayChanged
// subscription.
void EnergyManager::Start() {
  LoadEnergy();
  UpdateRankUI();
}

void EnergyManager::OnDestroy() {
  rankHeard_.Reset();
  tabHeard_.Reset();
  // Only the instance that registered the writer may remove it; a duplicate being destroyed must
  // not take away the live one's.
  if (IsInstance()) engine().RemoveStateWriter("energy");
}

engine::DateTime EnergyManager::Now() const { return engine::Clock::Of(engine()).Now(); }

engine::TimeSpan EnergyManager::Period() const {
  return engine::TimeSpan::FromMinutes(static_cast<double>(energyRechargeMinutes));
}

// ---- the count and its clock -------------------------------------------------------------------

void EnergyManager::LoadEnergy() {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  // With nothing stored yet, the player starts with full energy.
  currentEnergy = prefs.GetInt(kCurrentEnergyKey, maxEnergy);
  // A stored time that cannot be read back counts as none.
  const std::optional<engine::DateTime> stored = engine::DateTime::Parse(prefs.GetString(kNextEnergyTimeKey));
  if (!stored) {
    nextEnergyTime = Now() + Period();
  } else {
    nextEnergyTime = *stored;
    if (CatchUp()) SaveEnergy();
  }
  UpdateUI();
}

bool EnergyManager::CatchUp() {
  const engine::DateTime now = Now();
  // At or above the maximum a due time in the past earns nothing; UseEnergy sets a new one when
  // the count drops below the maximum.
  if (currentEnergy >= maxEnergy || now < nextEnergyTime) return false;
  // Example with a period of 10, due at 12:00, now 12:25: 25 minutes late gives trunc(2.5) + 1 = 3
  // units, for 12:00, 12:10 and 12:20. The remainder is 5, so the next unit is due 10 - 5 = 5
  // minutes from now, at 12:30, and the part of the period already waited is kept.
  const double minutes = (now - nextEnergyTime).TotalMinutes();
  // A recharge time of zero or less counts as one minute here, so that the division and the
  // remainder below stay defined.
  const double period = energyRechargeMinutes > 0 ? energyRechargeMinutes : 1;
  // Far beyond any count: the cap applies anyway, and the sum must not overflow.
  const double due = std::min(std::trunc(minutes / period) + 1, 1e6);
  // Set before AddEnergy, which saves the count and the due time together.
  nextEnergyTime = now + engine::TimeSpan::FromMinutes(period - std::fmod(minutes, period));
  AddEnergy(static_cast<int>(due), false);
  return true;
}

void EnergyManager::Update() {
  // Normally a single unit; after a stall (the app in the background, a jump of the clock) every
  // unit that fell due, as a restart would give.
  if (CatchUp()) return;
  // Reached only on frames that added nothing; after a refill the label follows a frame later.
  ShowTimer();
}

void EnergyManager::OnApplicationPause(bool paused) {
  // Only the return matters. Nothing has to be saved on pausing, because AddEnergy and UseEnergy
  // have already written their changes.
  if (!paused) CatchUp();
}

// With a maximum of 10 and a count of 8, adding 5 gives 10, or 13 when canExceedMax is set. The
// sum is taken in 64 bits so that a large amount stops at INT32_MAX instead of overflowing.
void EnergyManager::AddEnergy(int amount, bool canExceedMax) {
  const int64_t sum = static_cast<int64_t>(currentEnergy) + amount;
  currentEnergy =
      static_cast<int32_t>(!canExceedMax && sum > maxEnergy ? maxEnergy : std::min<int64_t>(sum, INT32_MAX));
  SaveEnergy();
}

// True means one unit was spent and saved. On false, the count and the clock are untouched and the
// popup and error sound have told the player.
bool EnergyManager::UseEnergy() {
  if (currentEnergy <= 0) {
    if (outOfEnergyPopup) outOfEnergyPopup->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->errorSound);
    return false;
  }
  // The refill clock starts when the first unit below the maximum is spent; spending from above
  // the maximum, or below it, leaves a running clock alone.
  if (currentEnergy-- == maxEnergy) nextEnergyTime = Now() + Period();
  SaveEnergy();
  return true;
}

void EnergyManager::SaveEnergy() {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  // The count and the due time are stored as a pair. A new count beside an old due time would make
  // the next load grant the same units again.
  prefs.SetInt(kCurrentEnergyKey, currentEnergy);
  prefs.SetString(kNextEnergyTimeKey, nextEnergyTime.ToString());
  prefs.Save();
  UpdateUI();
}

// ---- what the player sees ----------------------------------------------------------------------

std::string EnergyManager::TimerText() const {
  if (currentEnergy >= maxEnergy) return kFullEnergyText;
  const engine::TimeSpan d = nextEnergyTime - Now();
  // The unit is due but CatchUp has not added it yet, so the text stays at zero instead of going
  // negative.
  if (d.ticks() <= 0) return SaveManager::ToPersianNumber("00:00");
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", d.Minutes(), d.Seconds());
  return SaveManager::ToPersianNumber(buf);
}

void EnergyManager::ShowTimer() {
  if (!detailTimerText) return;
  // The value stands for what the label shows: -2 for full energy, otherwise the seconds left,
  // such as 247 for 04:07.
  int shown = -2;
  if (currentEnergy < maxEnergy) {
    const engine::TimeSpan d = nextEnergyTime - Now();
    shown = d.ticks() <= 0 ? 0 : d.Minutes() * 60 + d.Seconds();
  }
  // The label changes once a second at most: no text is built on the frames in between.
  if (shown == shownTimer_) return;
  shownTimer_ = shown;
  detailTimerText->SetText(TimerText());
}

void EnergyManager::UpdateUI() {
  // Lights the first currentEnergy segments: a count of 3 lights 0 to 2, and a count above the
  // number of segments lights them all.
  for (size_t i = 0; i < energySprites.size(); ++i)
    if (engine::GameObject* segment = energySprites[i].get())
      segment->SetActive(static_cast<int64_t>(i) < currentEnergy);
  if (detailEnergyCountText)
    detailEnergyCountText->SetText(
        SaveManager::ToPersianNumber(std::to_string(currentEnergy) + "/" + std::to_string(maxEnergy)));
  if (topBarEnergyNumberText)
    topBarEnergyNumberText->SetText(SaveManager::ToPersianNumber(std::to_string(currentEnergy)));
}

void EnergyManager::UpdateRankUI() {
  if (const SaveManager* save = SaveManager::Instance()) ShowRank(save->playerLevel, save->GetRankIndex());
}

void EnergyManager::ShowRank(int32_t playerLevel, int32_t rank) {
  if (miniRankText) miniRankText->SetText(SaveManager::ToPersianNumber(std::to_string(playerLevel)));
  // A rank with no sprite keeps the icon already shown; the level text is updated regardless.
  if (topBarRankIcon && rank >= 0 && static_cast<size_t>(rank) < smallRankSprites.size())
    topBarRankIcon->sprite = smallRankSprites[static_cast<size_t>(rank)];
}

// ---- panels ------------------------------------------------------------------------------------

void EnergyManager::OpenEnergyDetails() {
  if (energyDetailsPanel) energyDetailsPanel->SetActive(true);
  UpdateUI();
  // No label state has the value -1, so the ShowTimer call that follows is sure to rebuild the
  // text.
  shownTimer_ = -1;
  ShowTimer();
  if (MenuManager* menu = MenuManager::Instance()) menu->ToggleTabsForOverlay(true);
}

void EnergyManager::CloseEnergyDetails() {
  // Also called on each tab choice and shop redirect, often with the panel closed. Returning here
  // keeps the tab toggle paired with the one made on opening.
  if (!energyDetailsPanel || !energyDetailsPanel->activeSelf()) return;
  energyDetailsPanel->SetActive(false);
  if (MenuManager* menu = MenuManager::Instance()) menu->ToggleTabsForOverlay(false);
}

void EnergyManager::RedirectToShopForEnergy() {
  if (outOfEnergyPopup) outOfEnergyPopup->SetActive(false);
  CloseEnergyDetails();
  // Published last, so listeners find the popup and the details panel already closed.
  engine().events().Publish(EnergyPurchaseRequested{});
}

void EnergyManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  w.Field("currentEnergy", currentEnergy);
  w.Field("maxEnergy", maxEnergy);
  w.Field("nextEnergyTime", nextEnergyTime.ToString());
  // Built afresh from the clock, so it can be ahead of the label, which changes only while Update
  // runs.
  w.Field("timerText", TimerText());
  w.Field("detailsOpen", energyDetailsPanel && energyDetailsPanel->activeSelf());
  w.Field("popupShown", outOfEnergyPopup && outOfEnergyPopup->activeSelf());
  w.EndObject();
}

}  // namespace game
