#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/AdService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/mission/drones/PlayerMissile.h"
#include "game/progression/ChallengeManager.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/PromotionUI.h"
#include "game/save/SaveManager.h"
#include "game/shop/AdManager.h"
#include "game/shop/ShopDiamondAdButton.h"
#include "game/shop/ShopItemUI.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SpecialOfferManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/world/FinalTarget.h"

namespace app {

using engine::Vec2;
using engine::Vec3;
using GS = game::DroneController::GameState;

namespace {

// The second finger, for buttons pressed while the first one steers or aims.
constexpr int kThumb = 1;
// How close a missile comes before a power-up is spent on it.
constexpr float kPowerUpDistance = 25;
// The aim counts as on its target this close, on the ground.
constexpr float kAimTolerance = 4;

// Where a target is struck: the middle of its volume.
Vec3 AimPoint(const game::FinalTarget& t) {
  const engine::Transform& tr = t.transform();
  if (const auto* box = t.GetComponent<engine::BoxCollider>()) return tr.TransformPoint(box->center);
  return tr.position() + Vec3(0, 4, 0);
}

// Energy units left; -1 when the game keeps no energy.
int EnergyLeft() {
  if (const game::EnergyManager* energy = game::EnergyManager::Instance()) return energy->currentEnergy;
  return -1;
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, uint64_t seed) : engine_(engine), random_(seed) {
  engine_.AddStateWriter("autopilot", [this](engine::JsonWriter& w) {
    w.BeginObject();
    w.Field("missionsPlayed", missionsPlayed_);
    w.Field("bonusesTaken", shopping_.bonusesTaken);
    w.Field("freeDiamonds", shopping_.freeDiamonds);
    w.Field("purchases", shopping_.purchases);
    w.Field("offersSeen", shopping_.offersSeen);
    w.Field("offersClosed", shopping_.offersClosed);
    w.Field("promotionsClosed", promotionsClosed_);
    w.Field("upgradesBought", shopping_.upgradesBought);
    w.Field("dronesBought", shopping_.dronesBought);
    w.Field("dronesChosen", shopping_.dronesChosen);
    w.EndObject();
  });
}

Autopilot::~Autopilot() { engine_.RemoveStateWriter("autopilot"); }

void Autopilot::Press(Vec2 at) {
  if (down_) Release();
  engine_.input().PointerDown(0, at);
  down_ = true;
  finger_ = at;
}

void Autopilot::Move(Vec2 at) {
  if (!down_ || at == finger_) return;
  engine_.input().PointerMove(0, at);
  finger_ = at;
}

void Autopilot::Release() {
  if (!down_) return;
  engine_.input().PointerUp(0, finger_);
  down_ = false;
}

void Autopilot::Tap(Vec2 at) {
  // Down now, up on the next frame: a tap as the UI and the game read it.
  Press(at);
  cooldown_ = 1;
}

bool Autopilot::ScreenCentre(const engine::Component* control, Vec2& out) {
  if (!control || !control->gameObject().activeInHierarchy()) return false;
  auto* rect = control->GetComponent<engine::RectTransform>();
  if (!rect || !rect->laidOut()) return false;
  engine::Canvas* canvas = rect->canvas();
  if (!canvas) return false;
  Vec2 corners[4];
  rect->GetCanvasCorners(corners);
  out = (corners[0] + corners[2]) * 0.5f * canvas->scaleFactor();
  return true;
}

bool Autopilot::ThumbTap(const engine::Component* control) {
  Vec2 at;
  if (thumbDown_ || thumbRest_ > 0 || !ScreenCentre(control, at)) return false;
  engine_.input().PointerDown(kThumb, at);
  thumbDown_ = true;
  thumbAt_ = at;
  return true;
}

void Autopilot::ThumbUp() {
  if (thumbRest_ > 0) --thumbRest_;
  if (!thumbDown_) return;
  engine_.input().PointerUp(kThumb, thumbAt_);
  thumbDown_ = false;
  thumbRest_ = 2;
}

void Autopilot::BeforeFrame() {
  // A thumb tap lasts one frame.
  ThumbUp();
  if (cooldown_ > 0) {
    if (--cooldown_ == 0 && down_ && phase_ == "tap") Release();
    return;
  }
  game::DroneController* ctl = game::DroneController::Instance();
  if (!ctl) {
    Release();
    SetPhase("waiting");
    return;
  }
  const int state = static_cast<int>(ctl->state());
  if (state != lastState_) {
    lastState_ = state;
    stateFrames_ = 0;
  } else {
    ++stateFrames_;
  }

  const engine::Input& in = engine_.input();
  const Vec2 screen(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
  // Open ground between the level list and the tab bar: the launch site, clear of every control.
  const Vec2 launchSpot(screen.x * 0.5f, screen.y * 0.4f);

  // A video on screen (the sponsor card): watched to the end.
  if (engine::AdService::Of(engine_).isShowing()) {
    Release();
    SetPhase("watching video");
    return;
  }

  if (ClosePromotion()) return;

  // The end screen: read it a moment, revive once when the diamonds allow, take the video bonus
  // when a video is ready, then go on.
  if (ctl->endGamePanel && ctl->endGamePanel->activeInHierarchy()) {
    Release();
    if (++endScreenFrames_ < 90) return;
    // A revive first: it goes on with this mission, the bonus is for its end.
    const game::SaveManager* save = game::SaveManager::Instance();
    if (Vec2 at; revivedIn_.get() != ctl && save && save->diamonds >= ctl->Rewind().ReviveCost() &&
                 ScreenCentre(ctl->reviveButtonObj, at)) {
      SetPhase("tap");
      Tap(at);
      revivedIn_ = ctl;
      endScreenFrames_ = 0;
      return;
    }
    const game::AdManager* ads = game::AdManager::Instance();
    if (!bonusTried_ && ads && ads->IsLoaded() && TapButton(ctl->doubleRewardButton.get())) {
      bonusTried_ = true;
      ++shopping_.bonusesTaken;
      SetPhase("tap");
      return;
    }
    Vec2 at;
    if (ScreenCentre(ctl->nextLevelButton, at) || ScreenCentre(ctl->restartButton, at)) {
      SetPhase("tap");
      Tap(at);
      endScreenFrames_ = 0;
      bonusTried_ = false;
      ++missionsPlayed_;
    }
    return;
  }
  endScreenFrames_ = 0;

  if (FollowTutorial(*ctl)) return;
  if (inShop_ && ShopStep()) return;
  // An offer can also come up over the garage or the menu after a visit.
  if ((ctl->state() == GS::InMenu || ctl->state() == GS::PlayTabSelected) && HandleOffer()) return;
  if (inGarage_ && GarageStep()) return;

  switch (ctl->state()) {
    case GS::InMenu: {
      Release();
      const game::MenuManager* menu = game::MenuManager::Instance();
      // The challenges panel: take every reward that is ready, then back to the play tab.
      if (menu && menu->currentOpenPanelIndex == game::MenuManager::kChallengesPanel && stateFrames_ > 30 &&
          ClaimReadyChallenge())
        return;
      // Another panel is open: the play tab.
      if (menu && static_cast<size_t>(game::MenuManager::kPlayPanel) < menu->tabButtons.size() &&
          stateFrames_ > 30) {
        Vec2 at;
        if (ScreenCentre(menu->tabButtons[game::MenuManager::kPlayPanel], at)) {
          SetPhase("tap");
          Tap(at);
        }
      }
      return;
    }
    case GS::PlayTabSelected: {
      const game::MenuManager* menu = game::MenuManager::Instance();
      if ((menu && menu->isCinematicIntroActive) || stateFrames_ < 20) return;
      if (CloseEnergyPopup()) return;
      // Between missions (and before the first): a visit to the shop.
      if (shoppedAfter_ != missionsPlayed_ && menu &&
          static_cast<size_t>(game::MenuManager::kShopPanel) < menu->tabButtons.size() &&
          TapButton(menu->tabButtons[game::MenuManager::kShopPanel].get())) {
        shoppedAfter_ = missionsPlayed_;
        inShop_ = true;
        shopFrames_ = 0;
        boughtThisVisit_ = false;
        SetPhase("tap");
        return;
      }
      // Then the garage, once between missions.
      if (garagedAfter_ != missionsPlayed_) {
        garagedAfter_ = missionsPlayed_;
        if (StartGarageVisit()) return;
      }
      // Rewards waiting on the challenges panel are taken next.
      if (menu && static_cast<size_t>(game::MenuManager::kChallengesPanel) < menu->tabButtons.size() &&
          AnyChallengeReady() && TapButton(menu->tabButtons[game::MenuManager::kChallengesPanel].get()))
        return;
      if (HandleEnergy()) return;
      SetPhase("tap");
      Tap(launchSpot);
      return;
    }
    case GS::LaunchPrep:
      if (stateFrames_ < 15) return;
      SetPhase("boost");
      holdFrames_ = 60 + random_.Range(0, 30);
      anchor_ = launchSpot;
      Press(anchor_);
      return;
    case GS::Boosting:
      // Quadcopters and UCAVs climb on their own; only the kamikaze's booster is held.
      if (ctl->isCurrentDroneUCAV || ctl->isCurrentDroneQuadcopter) {
        Release();
        return;
      }
      if (!down_) Press(launchSpot);
      if (stateFrames_ >= holdFrames_) Release();
      return;
    case GS::Flying:
      Steer();
      return;
    case GS::Orbiting:
      Orbit();
      return;
    default:
      Release();
      SetPhase("watching");
      return;
  }
}

bool Autopilot::FollowTutorial(const game::DroneController& ctl) {
  const game::TutorialManager* tutorial = game::TutorialManager::Instance();
  if (!tutorial) return false;
  const int step = tutorial->currentStep();
  const bool gesture = step == 14 || step == 22;
  // A drag that followed the finger ends with its step: the steering starts again from a new press.
  if (followingFinger_ && !gesture) {
    followingFinger_ = false;
    Release();
  }
  // The film: watched until its skip button shows, then skipped.
  if (tutorial->isFilmPlaying()) {
    Release();
    SetPhase("watching the film");
    TapButton(tutorial->skipButton.get());
    return true;
  }
  // A prompt popping in or being typed is read before anything is touched.
  if (tutorial->isTyping() || (step >= 1 && step <= 2) || (step >= 4 && step <= 6)) {
    Release();
    SetPhase("reading");
    return true;
  }
  if (step == 3) {
    const game::MenuManager* menu = game::MenuManager::Instance();
    if (ctl.state() != GS::PlayTabSelected || (menu && menu->isCinematicIntroActive) || stateFrames_ < 20)
      return true;
    // The tap the finger shows, where it shows it.
    SetPhase("tap");
    Tap(tutorial->fingerPosition());
    return true;
  }
  if (gesture && ctl.state() == GS::Flying) {
    // The drag the finger mimes: the finger put on the hand and moved along with it.
    SetPhase("follow the finger");
    followingFinger_ = true;
    if (!down_)
      Press(tutorial->fingerPosition());
    else
      Move(tutorial->fingerPosition());
    return true;
  }
  return false;
}

bool Autopilot::TapButton(engine::Button* button) {
  // A switched-off button is one the tutorial locks: tapping it only sounds the error.
  if (!button || !button->gameObject().activeInHierarchy() || !button->isActiveAndEnabled() ||
      !button->IsInteractable())
    return false;
  Vec2 at;
  if (!ScreenCentre(button, at)) return false;
  const engine::Input& in = engine_.input();
  if (at.x < 0 || at.y < 0 || at.x >= in.screenWidth() || at.y >= in.screenHeight()) return false;
  // A list item counts only while its middle shows inside the list.
  if (const game::ShopManager* shop = game::ShopManager::Instance(); shop && shop->shopScrollRect) {
    engine::ScrollRect& list = *shop->shopScrollRect;
    if (button->transform().IsChildOf(list.transform())) {
      auto* rect = list.GetComponent<engine::RectTransform>();
      if (!rect || !rect->canvas()) return false;
      Vec2 corners[4];
      rect->GetCanvasCorners(corners);
      const float scale = rect->canvas()->scaleFactor();
      if (at.y < corners[0].y * scale || at.y > corners[2].y * scale) return false;
    }
  }
  SetPhase("tap");
  Tap(at);
  return true;
}

bool Autopilot::ClosePromotion() {
  game::PromotionUI* promotion = game::PromotionUI::Instance();
  if (!promotion || !promotion->IsShowing()) {
    promotionFrames_ = 0;
    return false;
  }
  Release();
  // Watched for a second (the pop, the first bursts), then continued.
  if (++promotionFrames_ >= 60 && TapButton(promotion->closeButton.get())) {
    ++promotionsClosed_;
    promotionFrames_ = 0;
  }
  return true;
}

bool Autopilot::CloseEnergyPopup() {
  game::EnergyManager* energy = game::EnergyManager::Instance();
  if (!energy || !energy->outOfEnergyPopup || !energy->outOfEnergyPopup->activeSelf()) return false;
  TapButton(energy->popupCloseButton.get());
  return true;
}

bool Autopilot::HandleEnergy() {
  game::EnergyManager* energy = game::EnergyManager::Instance();
  if (!energy) return false;
  const bool detailsOpen = energy->energyDetailsPanel && energy->energyDetailsPanel->activeSelf();
  if (energy->currentEnergy > 0) {
    // Refilled while the details were open: close them and play.
    if (!detailsOpen) return false;
    TapButton(energy->closeDetailsButton.get());
    return true;
  }
  // Out of energy: look at the refill timer and wait for the clock to bring a unit.
  if (!detailsOpen && TapButton(energy->openDetailsButton.get())) return true;
  SetPhase("waiting for energy");
  return true;
}

bool Autopilot::AnyChallengeReady() const {
  const game::ChallengeManager* challenges = game::ChallengeManager::Instance();
  if (!challenges) return false;
  for (int i = 1; i <= game::ChallengeManager::kMissions; ++i)
    if (challenges->IsReady(i)) return true;
  return false;
}

bool Autopilot::ClaimReadyChallenge() {
  game::ChallengeManager* challenges = game::ChallengeManager::Instance();
  if (!challenges) return false;
  engine::Button* buttons[] = {challenges->c1ClaimBtn.get(), challenges->c2ClaimBtn.get(),
                               challenges->c3ClaimBtn.get()};
  for (int i = 1; i <= game::ChallengeManager::kMissions; ++i)
    if (challenges->IsReady(i) && TapButton(buttons[i - 1])) {
      ++challengesClaimed_;
      return true;
    }
  return false;
}

bool Autopilot::HandleOffer() {
  // An offer: read until its close button shows, then closed (it takes a moment to go).
  for (game::SpecialOfferManager* offer : engine_.FindObjectsOfType<game::SpecialOfferManager>()) {
    if (!offer->isOfferActive) continue;
    if (offer != seenOffer_.get()) {
      seenOffer_ = offer;
      offerCloseTapped_ = false;
      ++shopping_.offersSeen;
    }
    if (!offerCloseTapped_ && offer->closeButtonShown() && TapButton(offer->closeButton.get())) {
      offerCloseTapped_ = true;
      ++shopping_.offersClosed;
      SetPhase("tap");
    }
    return true;
  }
  return false;
}

bool Autopilot::ShopStep() {
  const game::ShopManager* shop = game::ShopManager::Instance();
  const game::SaveManager* save = game::SaveManager::Instance();
  if (!shop || !save) {
    inShop_ = false;
    return false;
  }
  ++shopFrames_;
  SetPhase("shopping");

  if (HandleOffer()) return true;
  // A result banner: read, then closed.
  if (shop->bannerShown()) {
    if (shopFrames_ % 40 == 0 && shop->paymentResultCloseButton)
      TapButton(shop->paymentResultCloseButton.get());
    return true;
  }
  if (shopFrames_ < 30 || shopFrames_ % 20 != 0) return true;

  // The free diamond, whenever it is free and a video is ready.
  const game::AdManager* ads = game::AdManager::Instance();
  if (ads && ads->IsLoaded())
    for (game::ShopDiamondAdButton* free : engine_.FindObjectsOfType<game::ShopDiamondAdButton>())
      if (!free->isCooldownActive && !free->isShowingMessage && free->adButton &&
          TapButton(free->adButton.get())) {
        ++shopping_.freeDiamonds;
        return true;
      }

  if (!boughtThisVisit_) {
    auto item = [this](const char* productId) -> game::ShopItemUI* {
      for (game::ShopItemUI* i : engine_.FindObjectsOfType<game::ShopItemUI>())
        if (i->productId == productId) return i;
      return nullptr;
    };
    auto affordable = [save](const game::ShopItemUI* i, int spare) {
      return i && (i->payWithDiamonds ? save->diamonds >= i->price + spare : save->coins >= i->price + spare);
    };
    // Energy when it is out; else nitro, then a shield, from coins beyond what an upgrade costs.
    constexpr int kCoinReserve = 600;
    game::ShopItemUI* pick = nullptr;
    if (EnergyLeft() == 0 && affordable(item("energy_5"), 0)) pick = item("energy_5");
    if (!pick) {
      const int nitro = save->GetInt("Inventory", game::ShopManager::kNitroKey, 0);
      game::ShopItemUI* first = item(nitro < 30 ? "nitro_10" : "shield_1");
      if (affordable(first, kCoinReserve)) pick = first;
    }
    if (pick && pick->buyButton && TapButton(pick->buyButton.get())) {
      boughtThisVisit_ = true;
      ++shopping_.purchases;
      return true;
    }
  }

  // Long enough on the first visit of a run for an offer to come up (it waits a few seconds).
  const bool offerMayCome =
      !engine_.run().Get<game::OfferRunState>().hasShownOfferThisSession && save->currentPlayingLevel >= 1;
  if (shopFrames_ < (offerMayCome ? 420 : 90)) return true;
  inShop_ = false;
  return false;
}

engine::Vec3 Autopilot::Lead(const engine::GameObject& target, Vec3 aim, float tgo) {
  const float dt = engine_.time().deltaTime;
  for (Track& t : tracks_) {
    if (t.target != &target) continue;
    const Vec3 velocity = dt > 0 ? (aim - t.position) / dt : Vec3(0);
    t.position = aim;
    // A jump (a reload, a reset) is no motion.
    return glm::length(velocity) < 30 ? aim + velocity * tgo : aim;
  }
  tracks_.push_back({&target, aim});
  return aim;
}

void Autopilot::Steer() {
  game::DroneController* ctl = game::DroneController::Instance();
  const engine::Transform& tr = ctl->transform();
  const Vec3 p = tr.position();

  // The nearest standing target ahead; behind the drone only when nothing stands ahead.
  const game::FinalTarget* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (game::FinalTarget* t : engine_.FindObjectsOfType<game::FinalTarget>()) {
    if (t->isTargetHit) continue;
    const Vec3 d = AimPoint(*t) - p;
    const float score = d.z > -5 ? glm::length(d) : 10000 + glm::length(d);
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
  }

  const engine::Input& in = engine_.input();
  const float w = static_cast<float>(in.screenWidth()) / 2.5f;
  const float h = static_cast<float>(in.screenHeight()) / 2.5f;
  const float speed = std::max(ctl->currentForwardSpeed, 5.0f);
  const float lateralRate = std::max(ctl->maneuverSpeed, 1.0f);

  Vec2 stick(0);
  float targetDistance = std::numeric_limits<float>::max();
  if (best) {
    Vec3 aim = AimPoint(*best);
    const float tgo = std::max((aim.z - p.z) / speed, 0.25f);
    aim = Lead(best->gameObject(), aim, tgo);
    // Low targets are struck from just above their middle: the wings dip when the drone banks.
    aim.y = std::max(aim.y, 3.0f);
    // Over a wreck and its thrown debris when they lie in the way, not through them.
    for (game::FinalTarget* t : engine_.FindObjectsOfType<game::FinalTarget>()) {
      if (!t->isTargetHit) continue;
      const auto* box = t->GetComponent<engine::BoxCollider>();
      if (!box) continue;
      const Vec3 c = t->transform().TransformPoint(box->center);
      const Vec3 half = box->size * 0.5f + Vec3(15, 0, 15);
      // Climbing costs speed and fuel: only for a wreck less than a few seconds ahead.
      if (c.z + half.z < p.z || c.z - half.z > aim.z || c.z - half.z - p.z > 3 * speed) continue;
      const float along = (c.z - p.z) / std::max(aim.z - p.z, 1.0f);
      const float xAt = p.x + (aim.x - p.x) * std::clamp(along, 0.0f, 1.0f);
      if (std::fabs(xAt - c.x) < half.x) aim.y = std::max(aim.y, c.y + half.y + 8);
    }
    const Vec3 d = aim - p;
    targetDistance = d.z;
    stick.x = 1.5f * (d.x / tgo) / lateralRate;
    // Diving tips the nose down too, which adds the forward speed's share to the sink.
    stick.y = 1.5f * (d.y / tgo) / (lateralRate + 0.13f * speed);
  }

  // A missile about to strike: swerve hard away from it, which also breaks its lock. Far ones
  // are left alone, so the approach to the target is kept.
  float nearest = 45;
  for (engine::GameObject* m : engine_.FindGameObjectsWithTag("Missile")) {
    const Vec3 rel = tr.InverseTransformPoint(m->transform().position());
    const float dist = glm::length(rel);
    if (rel.z < -2 || dist >= nearest) continue;
    nearest = dist;
    if (targetDistance < 30) continue;  // committed to the strike
    // Away from the missile, unless that side is the wall of the corridor.
    float away = rel.x > 0 ? -1.0f : 1.0f;
    const float x = p.x - ctl->startPosition.x;
    if (std::fabs(x + away * 5) > ctl->maxHorizontalDeviation - 2) away = -away;
    stick.x = away;
    // And across vertically too: a diagonal swerve outruns the missile's turn best. Never down
    // near the ground.
    stick.y = (rel.y > 0 && p.y > 10) ? -1.0f : 1.0f;
  }

  // A missile close in: a nitro lets it pass, else a shield takes its hit.
  if (nearest < kPowerUpDistance && !ctl->PowerUps().IsNitroActive() && !ctl->PowerUps().IsShieldActive()) {
    const game::SaveManager* save = game::SaveManager::Instance();
    if (save && save->GetInt("Inventory", "TotalNitroSeconds", 0) > 0 && ctl->Hud().powerUps.nitroButton &&
        ctl->Hud().powerUps.nitroButton->interactable)
      ThumbTap(ctl->Hud().powerUps.nitroButton);
    else if (save && save->GetInt("Inventory", "OwnedShieldsCount", 0) > 0 &&
             ctl->Hud().powerUps.shieldButton && ctl->Hud().powerUps.shieldButton->interactable)
      ThumbTap(ctl->Hud().powerUps.shieldButton);
  }

  stick = glm::clamp(stick, Vec2(-1), Vec2(1));
  if (!down_) {
    SetPhase("steer");
    anchor_ = Vec2(in.screenWidth() * 0.5f, in.screenHeight() * 0.4f);
    Press(anchor_);
    return;
  }
  Vec2 at = anchor_ + Vec2(stick.x * w, stick.y * h);
  at = glm::clamp(at, Vec2(0),
                  Vec2(static_cast<float>(in.screenWidth() - 1), static_cast<float>(in.screenHeight() - 1)));
  Move(at);
}

void Autopilot::Orbit() {
  game::DroneController* ctl = game::DroneController::Instance();
  const engine::Camera* cam = engine::Camera::Main(engine_);
  if (!cam) return;
  const engine::Transform& ct = cam->transform();
  const float dt = engine_.time().deltaTime;

  // The nearest standing target to the aim, led by the missile's flight.
  const game::FinalTarget* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (game::FinalTarget* t : engine_.FindObjectsOfType<game::FinalTarget>()) {
    if (t->isTargetHit) continue;
    const float d = engine::Distance(t->transform().position(), ctl->Ucav().LookPoint());
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  if (!best) {
    Release();
    return;
  }
  Vec3 aim = best->transform().position();
  const float flight = engine::Distance(ct.position(), aim) / 120.0f;
  aim = Lead(best->gameObject(), aim, flight);
  aim.y = ctl->Ucav().OrbitCenter().y;
  const Vec3 delta = aim - ctl->Ucav().LookPoint();

  // The aim moves against the finger: a drag of p pixels moves it by p x sensitivity x 120 x dt.
  auto flat = [](Vec3 v) {
    v.y = 0;
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
  };
  const engine::Input& in = engine_.input();
  const float perPixel = std::max(in.axisSensitivity * 120.0f * dt, 1e-4f);
  Vec2 drag(glm::dot(delta, flat(ct.right())) / -perPixel, glm::dot(delta, flat(ct.up())) / -perPixel);
  drag = glm::clamp(drag, Vec2(-40), Vec2(40));

  const Vec2 screen(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
  const Vec2 centre(screen.x * 0.5f, screen.y * 0.6f);
  if (glm::length(Vec2(delta.x, delta.z)) > kAimTolerance) {
    SetPhase("aim");
    if (!down_) {
      Press(centre);
      return;
    }
    const Vec2 next = finger_ + drag;
    // Keep the finger on open sky: lift it and start again from the middle before an edge.
    if (std::fabs(next.x - centre.x) > screen.x * 0.35f || std::fabs(next.y - centre.y) > screen.y * 0.25f) {
      Release();
      return;
    }
    Move(next);
    return;
  }

  // On target: fire what it still needs, normal missiles first.
  Release();
  const int inFlight = static_cast<int>(engine_.FindObjectsOfType<game::PlayerMissile>().size());
  const bool premium = ctl->Ucav().inventory().Normal() <= 0;
  const float perMissile = premium ? best->maxHealth : 0.5f * best->maxHealth;
  if (best->currentHealth - static_cast<float>(inFlight) * perMissile <= 0) {
    SetPhase("watching");
    return;
  }
  SetPhase("fire");
  ThumbTap(premium ? ctl->Hud().ucav.premiumFireButton : ctl->Hud().ucav.normalFireButton);
}

}  // namespace app
