#pragma once
// The three daily challenges. Every local calendar day brings a new set of three different kinds
// of activity, each with a goal and a reward in coins (the third one sometimes a diamond instead);
// the rest of the game reports activity through AddProgress, and the challenges panel shows each
// challenge's description, progress, reward and claim button. Everything lives in the preference
// store. The component sits on the challenges panel: the day is checked when the scene starts and
// each time the panel opens.
#include <array>
#include <cstdint>
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
class JsonWriter;
class Random;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class ChallengeManager : public engine::Component, public engine::SingleInstance<ChallengeManager> {
 public:
  // The kinds of activity (missionType).
  enum MissionType : int32_t {
    MissionsStarted = 0,
    TargetsDestroyed = 1,
    CoinsSpent = 2,
    CoinsEarned = 3,
    NitroUses = 4,
    MissilesFired = 5,
  };
  static constexpr int kKinds = 6;
  static constexpr int kMissions = 3;
  static constexpr const char* kLastLoginDateKey = "LastLoginDate";

  // Texts, stored shaped and reversed.
  static constexpr const char* kDiamondsWord = " \uFEB1\uFE8E\uFEE4\uFEDF\uFE8D";  // " الماس"
  static constexpr const char* kCoinsWord = " \uFEEA\uFB91\uFEB3";                 // " سکه"
  static constexpr const char* kClaimedText = "\uFEAA\uFEB7 \uFE96\uFED3\uFE8E\uFBFE\uFEAD\uFEA9";
  static constexpr const char* kIncompleteText = "\uFEDE\uFEE3\uFE8E\uFB90\uFE8E\uFEE7";
  static constexpr const char* kClaimText = "\uFE96\uFED3\uFE8E\uFBFE\uFEAD\uFEA9";
  static inline const engine::Color kDiamondColor{0, 1, 1, 1};
  static inline const engine::Color kCoinColor{1, 0.92156863f, 0.015686275f, 1};

  // The controls of one challenge block.
  struct Block {
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::Text> progressTxt;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Text> rewardText;
  };

  // ---- settings (scene data) ------------------------------------------------------------------
  engine::AssetRef<engine::Sprite> incompleteSprite;
  engine::AssetRef<engine::Sprite> claimReadySprite;
  engine::AssetRef<engine::Sprite> claimedSprite;
  engine::Ref<engine::Text> c1Desc, c1ProgressTxt, c1RewardText;
  engine::Ref<engine::Slider> c1Slider;
  engine::Ref<engine::Button> c1ClaimBtn;
  engine::Ref<engine::Text> c2Desc, c2ProgressTxt, c2RewardText;
  engine::Ref<engine::Slider> c2Slider;
  engine::Ref<engine::Button> c2ClaimBtn;
  engine::Ref<engine::Text> c3Desc, c3ProgressTxt, c3RewardText;
  engine::Ref<engine::Slider> c3Slider;
  engine::Ref<engine::Button> c3ClaimBtn;

  // One challenge as stored.
  struct Mission {
    int32_t type = 0;
    int32_t goal = 1;
    int32_t progress = 0;
    int32_t reward = 0;
    bool isDiamond = false;
    bool claimed = false;
  };

  static void Reflect(engine::TypeBuilder<ChallengeManager>& t);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void AddProgress(int missionType, int amount);
  void ClaimM1() { ClaimMission(1); }
  void ClaimM2() { ClaimMission(2); }
  void ClaimM3() { ClaimMission(3); }

  void CheckDailyReset();
  void GenerateRandomMissions();
  void UpdateUI();
  void RefreshMissionBlock(int index, engine::Text* desc, engine::Text* progTxt, engine::Slider* slider,
                           engine::Text* rew, engine::Button* btn);
  static std::string GetMissionText(int type, int goal);

  // Mission i (1 .. 3) as the preference store holds it.
  Mission GetMission(int index) const;
  // Progress reached the goal and the reward is still to take.
  bool IsReady(int index) const;
  // A fresh set of three from random: different kinds, goals and rewards from the table.
  static std::array<Mission, kMissions> Draw(engine::Random& random);

 private:
  void ClaimMission(int index);
  Block BlockOf(int index) const;
  void WriteState(engine::JsonWriter& w) const;
};

}  // namespace game
