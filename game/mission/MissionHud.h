#pragma once
// The mission's HUD: the pieces drawn over the launch site and the flight, and the one table that
// says which of them show in each mission state and under each screen that covers the mission
// (the menu's panels and its opening, the settings, the pause panel, the end screens, the CCTV
// replay, the tutorial's film). The HUD applies the table whenever the state, a covering screen
// or one of the conditions a piece depends on changes; no other code shows or hides a piece.
// The rest of the mission gives it what the pieces read (the speed, the fleet, the fuel...).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/mission/MissionFlow.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class MissionHud : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;
  using ButtonRef = engine::Ref<engine::Button>;
  using SliderRef = engine::Ref<engine::Slider>;

  // What shows while the player stands at the launch site.
  struct LaunchSitePieces {
    TextRef clickToStartText, holdToFlyText;
    ButtonRef settingsButton, returnToMenuButton;
    engine::Vec2 returnBtnHiddenPos{0, -300};
    engine::Vec2 returnBtnVisiblePos{0, 150};
    ObjRef userProfilePanel;  // the commander's name chip
    static void Reflect(engine::RecordBuilder<LaunchSitePieces>& b);
  };
  // The flight's read-outs and gauges.
  struct FlightPieces {
    TextRef instructionText, speedText, gameOverText, reservesText;
    // Read-outs of the mission (the fleet line, the objective counter).
    std::vector<ObjRef> missionReadouts;
    SliderRef boostSlider, fuelSlider;
    engine::Ref<engine::Image> warningSirenImage;
    std::string sirenOffSprite, sirenOnSprite;
    TextRef leftDodgeText, rightDodgeText;
    ButtonRef pauseButton;
    static void Reflect(engine::RecordBuilder<FlightPieces>& b);
  };
  // Nitro and shield; either the root panel or the two buttons one by one.
  struct PowerUpPieces {
    ObjRef powerupsRootPanel;
    ButtonRef nitroButton, shieldButton;
    TextRef nitroAmountText, shieldAmountText;
    static void Reflect(engine::RecordBuilder<PowerUpPieces>& b);
  };
  // The UCAV's fire controls while it circles its target.
  struct UcavPieces {
    ObjRef ucavCombatUI;
    ButtonRef normalFireButton, premiumFireButton;
    TextRef normalMissileAmmoText, premiumMissileAmmoText;
    static void Reflect(engine::RecordBuilder<UcavPieces>& b);
  };

  LaunchSitePieces launchSite;
  FlightPieces flight;
  PowerUpPieces powerUps;
  UcavPieces ucav;

  enum class Piece : int32_t {
    TapToStart,
    HoldToFly,
    ProfileChip,
    SettingsButton,
    ReturnButton,
    Instruction,
    BoostBar,
    Speed,
    FuelBar,
    Readouts,
    Siren,
    PauseButton,
    OutOfFuelText,
    PowerUps,
    UcavCombat,
    Dodges,
    Count
  };
  // The screens that may lie over the launch site or the flight.
  enum class Cover : int32_t { MenuOpening, MenuPanel, Settings, Pause, EndScreen, Replay, Film, Count };
  using Covers = uint32_t;  // one bit per Cover
  static constexpr Covers Bit(Cover c) { return 1u << static_cast<uint32_t>(c); }

  // What the pieces' rules depend on besides the state and the covers.
  struct Conditions {
    bool kamikaze = true, ucav = false, tutorialLevel = false, fleetComplete = true, rewinding = false;
    bool operator==(const Conditions&) const = default;
  };

  // The table: whether a piece shows in a state with nothing over it, and whether it still shows
  // under a covering screen.
  static bool ShownIn(GameState state, Piece piece);
  static bool ShownUnder(Cover cover, Piece piece);
  // Both tables and the piece's own conditions; a paused mission shows what the state the pause
  // interrupted shows, under the pause panel.
  bool Shows(Piece piece) const;

  // Logical order, shaped when shown.
  static constexpr const char* kTapToStartText = "برای شروع ضربه بزنید";
  static constexpr const char* kTouchToFlyText = "برای شروع پرواز لمس کنید";
  static constexpr const char* kHoldToFlyText = "برای پرواز انگشت خود را نگه دارید";

  static void Reflect(engine::TypeBuilder<MissionHud>& t);

  // Applies the table when the state, a covering screen or a condition has changed since the last
  // call. `entered` is true on a state's enter step: pieces then come and go with their slides and
  // scale animations instead of at once.
  void Refresh(const MissionFlow& flow, Covers covers, const Conditions& conditions, bool entered = false);
  bool IsShown(Piece piece) const { return shown_[static_cast<size_t>(piece)]; }

  // ---- what the pieces read -----------------------------------------------------------------
  void ShowTapToStart();
  void ShowHoldToFly(bool touchToFly);
  void BlinkTapToStart();
  void BlinkHoldToFly();
  void BlinkInstruction();
  void SetSpeed(int kmh);
  void ClearSpeed();
  void SetFleet(int current, int total);
  void SetFuel(float maxValue, float value);
  void SetFuelValue(float value);
  void SetBoost(float maxValue, float value);
  void SetBoostValue(float value);
  // The lamp comes on screen with the launch or the first alarm and stays until the drone ends;
  // lit or dark while it shows.
  void RaiseSiren();
  void SetSirenLit(bool lit);
  // The out-of-fuel line, shown until the next drone.
  void ShowOutOfFuelText(const char* text);
  void ClearOutOfFuelText();
  void SetPowerUpCounts(int nitroSeconds, int shields);
  void SetMissileCounts(int normal, int premium);
  void SetPowerUpButtonsInteractable(bool nitro, bool shield);
  // The dodge bonus popping up on the side the missile passed, while dodges show.
  void FlashDodge(bool left, const char* text);

  // The mission's small UI animations, on real time so they keep moving while the game is
  // frozen.
  static void BlinkText(engine::Text* text, double unscaledTime);
  engine::RoutineHandle JuicyScaleUI(engine::GameObject* obj, engine::Vec3 targetScale, float duration,
                                     bool isPopIn);
  engine::RoutineHandle JuicySlideUI(engine::RectTransform* rect, engine::Vec2 targetPos, float duration);

 private:
  static constexpr size_t kPieces = static_cast<size_t>(Piece::Count);
  void Show(Piece piece, bool show, bool animate);
  void SetPieceObjects(Piece piece, bool show);
  static void SetLabel(engine::Text* label, std::string_view text);
  engine::Routine JuicyScaleRoutine(engine::Ref<engine::GameObject> obj, engine::Vec3 target, float duration,
                                    bool popIn);
  engine::Routine JuicySlideRoutine(engine::Ref<engine::RectTransform> rect, engine::Vec2 target,
                                    float duration);
  engine::Routine DodgeRoutine(engine::Ref<engine::Text> dodgeText, const char* text);

  GameState rowState_ = GameState::InMenu;
  Covers covers_ = 0;
  Conditions conditions_;
  bool outOfFuelShown_ = false;
  bool sirenRaised_ = false;
  bool applied_ = false;
  bool dirty_ = false;  // a piece's own condition changed since the last application
  std::array<bool, kPieces> shown_{};
  // What the read-outs show now (set again only when it changes: a label set each frame would
  // allocate each frame), and on which label.
  const engine::Text* speedLabel_ = nullptr;
  const engine::Text* fleetLabel_ = nullptr;
  int shownSpeed_ = -1, shownFleet_ = -1, shownFleetTotal_ = -1;
  // A number a label shows: set again only when the number or the label changes.
  struct ShownNumber {
    const engine::Text* label = nullptr;
    int value = 0;
    bool Changes(const engine::Text* l, int v) {
      if (!l || (l == label && v == value)) return false;
      label = l;
      value = v;
      return true;
    }
  };
  ShownNumber nitroShown_, shieldsShown_, normalShown_, premiumShown_;
  void SetNumber(ShownNumber& shown, engine::Text* label, int value);
  bool sirenLit_ = false;
  // Loaded once: swapping the lamp's picture then allocates nothing.
  std::shared_ptr<engine::Sprite> sirenOnAsset_, sirenOffAsset_;
  const std::string* sirenShown_ = nullptr;
  std::vector<std::pair<engine::Ref<engine::RectTransform>, engine::RoutineHandle>> slides_;
};

}  // namespace game
