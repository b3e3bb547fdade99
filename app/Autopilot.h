#pragma once
// A competent player for soak runs and scenario tests. It looks at what a player sees (the
// state of the mission, where the drone, the targets and the missiles are, which buttons are on
// screen) and acts only through the input model: taps, holds and drags of one finger. It opens the
// play tab, launches, lets go of the booster in time, steers at the nearest standing target,
// swerves hard when a missile closes in (and spends a nitro or a shield on it when it owns one),
// flies the UCAV's sensor onto the targets and fires, revives once when it has the diamonds, and
// after the end screen takes the video bonus when a video is ready, then goes on to the next level
// or tries the level again. Between missions it visits the shop as a careful player does: the free
// diamond when it is free, energy when it is out, nitro or a shield when the coins can be spared;
// then the garage: the next model once the coins buy it (and flies it), else the chosen model's
// engine, battery and armour upgrades that the coins pay for;
// an offer that pops up is closed once its close button appears. Out of energy with nothing to buy
// it, it opens the energy details and waits for the refill; between missions it also takes the
// rewards of completed daily challenges, and closes a promotion ceremony once it has watched it.
// On the first level it follows the tutorial as a new player does: it watches the intro film
// until it can skip it, reads each prompt while it is typed, taps where the pointing hand taps
// and drags along with it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"

namespace engine {
class Button;
class Engine;
class Component;
class GameObject;
}  // namespace engine

namespace game {
class DroneController;
class SpecialOfferManager;
}  // namespace game

namespace app {

class Autopilot {
 public:
  // seed varies the player's timing from run to run (reaction, booster release).
  Autopilot(engine::Engine& engine, uint64_t seed);

  // Feeds this frame's finger; call right before each engine step.
  void BeforeFrame();

  ~Autopilot();

  // What it is doing, for logs and tests.
  const std::string& phase() const { return phase_; }
  int missionsPlayed() const { return missionsPlayed_; }
  int challengesClaimed() const { return challengesClaimed_; }
  // Promotion ceremonies it watched and closed.
  int promotionsClosed() const { return promotionsClosed_; }
  // What it did between missions.
  struct Shopping {
    int bonusesTaken = 0;  // end-screen videos started
    int freeDiamonds = 0;  // free-diamond videos started
    int purchases = 0;     // buy buttons tapped
    int offersSeen = 0;
    int offersClosed = 0;
    int upgradesBought = 0;  // upgrade buttons tapped
    int dronesBought = 0;    // models bought in the garage
    int dronesChosen = 0;    // models chosen to fly
  };
  const Shopping& shopping() const { return shopping_; }

  // The screen position (pixels, origin bottom left) of a UI control's centre; false when it is
  // not on screen.
  static bool ScreenCentre(const engine::Component* control, engine::Vec2& out);

 private:
  void Tap(engine::Vec2 at);
  void Press(engine::Vec2 at);
  void Move(engine::Vec2 at);
  void Release();
  void Steer();
  // The UCAV's sensor: drags the aim onto the nearest standing target and fires.
  void Orbit();
  // A quick tap of a second finger on a control (the steering finger stays where it is).
  bool ThumbTap(const engine::Component* control);
  void ThumbUp();
  // A special offer on screen: read, then closed once it can be; false when none shows.
  bool HandleOffer();
  // One step of a shop visit; false once the visit is over.
  bool ShopStep();
  // The guided first mission: watches the film to its skip button, waits while a prompt is typed
  // and makes the gesture each prompt asks for. True when it took this frame.
  bool FollowTutorial(const game::DroneController& ctl);
  // Opens the garage for a visit (not on the tutorial level); false when it could not.
  bool StartGarageVisit();
  // One step of a garage visit (Autopilot_Garage.cpp); false once the visit is over.
  bool GarageStep();
  // Taps obj when it is an interactable button on screen (and, for list items, inside the list).
  bool TapButton(engine::Button* button);
  // The promotion ceremony covers everything: watched a moment, then closed.
  bool ClosePromotion();
  // The out-of-energy popup covers everything: it is closed before anything else is done.
  bool CloseEnergyPopup();
  // True while energy keeps the launch waiting (the details panel, the refill).
  bool HandleEnergy();
  bool AnyChallengeReady() const;
  bool ClaimReadyChallenge();
  void SetPhase(const char* p) { phase_ = p; }

  // Where each target was last frame: moving targets (vehicles, boats) are led.
  struct Track {
    const engine::GameObject* target;
    engine::Vec3 position;
  };
  engine::Vec3 Lead(const engine::GameObject& target, engine::Vec3 aim, float tgo);

  engine::Engine& engine_;
  std::vector<Track> tracks_;
  engine::Random random_;
  std::string phase_ = "idle";
  bool down_ = false;
  engine::Vec2 anchor_{0};
  engine::Vec2 finger_{0};
  int stateFrames_ = 0;  // frames spent in the current mission state
  int lastState_ = -1;
  int holdFrames_ = 70;  // how long the booster is held
  int endScreenFrames_ = 0;
  int missionsPlayed_ = 0;
  int challengesClaimed_ = 0;
  int promotionsClosed_ = 0;
  int promotionFrames_ = 0;
  int cooldown_ = 0;  // frames to wait before the next tap
  bool thumbDown_ = false;
  int thumbRest_ = 0;  // frames between two thumb taps, so that each reads as its own
  engine::Vec2 thumbAt_{0};
  engine::Ref<game::DroneController> revivedIn_;  // the mission (its controller) revived once
  Shopping shopping_;
  bool bonusTried_ = false;  // on this end screen
  int shoppedAfter_ = -1;    // missionsPlayed_ at the last shop visit
  bool inShop_ = false;
  int shopFrames_ = 0;
  bool boughtThisVisit_ = false;
  engine::Ref<game::SpecialOfferManager> seenOffer_;
  bool offerCloseTapped_ = false;
  bool followingFinger_ = false;  // the finger is down for a tutorial drag
  int garagedAfter_ = -1;  // missionsPlayed_ at the last garage visit
  bool inGarage_ = false;
  int garageFrames_ = 0;
};

}  // namespace app
