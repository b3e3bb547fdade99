/*
 * Draws three challenges a day, counts progress on them and pays their rewards, with the whole set
 * kept in the preferences instead of in members. CheckDailyReset compares the stored date with
 * today's and, when they differ, has GenerateRandomMissions write a new set. AddProgress and
 * ClaimMission then change single keys, and GetMission puts a Mission together from them whenever
 * one is read. As nothing is cached, both finish with UpdateUI to bring the panel in line.
 * Missions count from 1 in keys and panel blocks but from 0 in the drawn array.
 */
#include "game/progression/ChallengeManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/math/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/save/SaveManager.h"

namespace game {

namespace {

// Per kind: the description around the goal (shaped), the goal range (both ends included) and
// how the reward follows from the goal.
struct Kind {
  // GetMissionText joins these as first + goal + last, so the spaces next to the number belong to
  // the strings.
  const char* first;
  const char* last;
  int goalMin, goalMax;
};
// Indexed by mission type, which is also what the preferences store: reordering the rows would
// give a set already drawn other texts.
constexpr Kind kKindTable[ChallengeManager::kKinds] = {
    {"\uFEAD\uFE8E\uFE91 ", " \uFBFC\uFEAF\uFE8E\uFE91 \uFEE1\uFE8E\uFEA0\uFEE7\uFE8D", 2, 4},
    {"\uFEE6\uFEE4\uFEB7\uFEA9 \uFED1\uFEAA\uFEEB ", " \uFBFC\uFEA9\uFEEE\uFE91\uFE8E\uFEE7", 3, 7},
    {"\uFEEA\uFB91\uFEB3 ", " \uFEE5\uFEA9\uFEAE\uFB90 \uFE9D\uFEAE\uFEA7", 500, 1499},
    {"\uFEEA\uFB91\uFEB3 ", " \uFE96\uFED3\uFE8E\uFBFE\uFEAD\uFEA9", 500, 999},
    {"\uFEAD\uFE8E\uFE91 ",
     " \uFEED\uFEAE\uFE98\uFBFF\uFEE7 \uFEAF\uFE8D \uFEE9\uFEA9\uFE8E\uFED4\uFE98\uFEB3\uFE8D", 2, 4},
    {"\uFB8F\uFEB7\uFEEE\uFEE3 ", " \uFE8F\uFE8E\uFE97\uFEAE\uFB58", 4, 9},
};

// Worked out once, when the set is drawn, and then stored, so a changed rate applies from the next
// draw on. Three missions to start pay 450.
int RewardFor(int type, int goal) {
  switch (type) {
    case ChallengeManager::MissionsStarted:
      return goal * 150;
    case ChallengeManager::TargetsDestroyed:
      return goal * 200;
    case ChallengeManager::CoinsSpent:
      // Integer division drops the odd coin: a goal of 1001 pays 500.
      return goal / 2;
    case ChallengeManager::CoinsEarned:
      // A flat sum that does not grow with the goal.
      return 300;
    case ChallengeManager::NitroUses:
      return goal * 100;
    case ChallengeManager::MissilesFired:
      return goal * 80;
    default:
      return 0;
  }
}

// "M" + i + suffix.
std::string Key(int index, const char* suffix) { return "M" + std::to_string(index) + suffix; }

}  // namespace

void ChallengeManager::Reflect(engine::TypeBuilder<ChallengeManager>& t) {
  t.Field("incompleteSprite", &ChallengeManager::incompleteSprite)
      .Field("claimReadySprite", &ChallengeManager::claimReadySprite)
      .Field("claimedSprite", &ChallengeManager::claimedSprite)
      .Field("c1Desc", &ChallengeManager::c1Desc)
      .Field("c1ProgressTxt", &ChallengeManager::c1ProgressTxt)
      .Field("c1Slider", &ChallengeManager::c1Slider)
      .Field("c1ClaimBtn", &ChallengeManager::c1ClaimBtn)
      .Field("c1RewardText", &ChallengeManager::c1RewardText)
      .Field("c2Desc", &ChallengeManager::c2Desc)
      .Field("c2ProgressTxt", &ChallengeManager::c2ProgressTxt)
      .Field("c2Slider", &ChallengeManager::c2Slider)
      .Field("c2ClaimBtn", &ChallengeManager::c2ClaimBtn)
      .Field("c2RewardText", &ChallengeManager::c2RewardText)
      .Field("c3Desc", &ChallengeManager::c3Desc)
      .Field("c3ProgressTxt", &ChallengeManager::c3ProgressTxt)
      .Field("c3Slider", &ChallengeManager::c3Slider)
      .Field("c3ClaimBtn", &ChallengeManager::c3ClaimBtn)
      .Field("c3RewardText", &ChallengeManager::c3RewardText);
}

void ChallengeManager::Awake() {
  // A component that fails to become the instance stops here, with no button listeners and no
  // state writer.
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  if (c1ClaimBtn) c1ClaimBtn->onClick.AddListener([this] { ClaimM1(); });
  if (c2ClaimBtn) c2ClaimBtn->onClick.AddListener([this] { ClaimM2(); });
  if (c3ClaimBtn) c3ClaimBtn->onClick.AddListener([this] { ClaimM3(); });
  // The writer captures this object, so OnDestroy has to remove it before the pointer goes stale.
  engine().AddStateWriter("challenges", [this](engine::JsonWriter& w) { WriteState(w); });
}

void ChallengeManager::Start() {
  // Covers the case where OnEnable ran before the SaveManager existed and returned early. If
  // OnEnable did its work, the date now matches and the set is kept.
  CheckDailyReset();
  UpdateUI();
}

void ChallengeManager::OnEnable() {
  // The panel opening; also the scene start, since the panel is shown once as the scene loads.
  if (!IsInstance() || !SaveManager::Instance()) return;
  CheckDailyReset();
  UpdateUI();
}

void ChallengeManager::OnDestroy() {
  // Only the instance registered the writer; without this test a duplicate being destroyed would
  // remove the live one's entry.
  if (IsInstance()) engine().RemoveStateWriter("challenges");
}

// ---- the day's set -----------------------------------------------------------------------------

void ChallengeManager::CheckDailyReset() {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  const std::string today = engine::Clock::Of(engine()).Today().Format("yyyy-MM-dd");
  // The dates are compared for equality only, so a clock set back starts a new set as well. The
  // goal of mission 1 shows whether a set exists: the smallest goal in the table is 2, so 0 can
  // only mean that none was stored.
  if (prefs.GetString(kLastLoginDateKey) == today && prefs.GetInt(Key(1, "_Goal"), 0) != 0) return;
  // A new day (or no set yet): yesterday's unclaimed rewards go with it.
  prefs.SetString(kLastLoginDateKey, today);
  GenerateRandomMissions();
  // Saved once, after the date and the set belonging to it have both been written.
  prefs.Save();
}

std::array<ChallengeManager::Mission, ChallengeManager::kMissions> ChallengeManager::Draw(
    engine::Random& random) {
  // Has to list each row of kKindTable exactly once; the shuffle only reorders, so no kind can
  // come up twice in a set.
  int kinds[kKinds] = {0, 1, 2, 3, 4, 5};
  // Fisher-Yates: the first three of an even shuffle are three different kinds.
  for (int k = 0; k < kKinds; ++k) std::swap(kinds[k], kinds[random.Range(k, kKinds)]);
  std::array<Mission, kMissions> set;
  for (int i = 0; i < kMissions; ++i) {
    Mission& m = set[static_cast<size_t>(i)];
    m.type = kinds[i];
    const Kind& kind = kKindTable[m.type];
    // The upper end of Range is exclusive, hence the + 1: a row of 2 to 4 calls Range(2, 5) and
    // can give 2, 3 or 4.
    m.goal = random.Range(kind.goalMin, kind.goalMax + 1);
    m.reward = RewardFor(m.type, m.goal);
    // The third one pays a single diamond instead, 15 times in 100.
    if (i == kMissions - 1 && random.Range(0, 100) < 15) {
      // Replaces the coin reward just worked out, while the goal stays as drawn. Range(0, 100)
      // gives 0 to 99, and the 15 values from 0 to 14 lead here.
      m.reward = 1;
      m.isDiamond = true;
    }
  }
  return set;
}

void ChallengeManager::GenerateRandomMissions() {
  // The game's random source starts from the same seed in every run of the app, so on its own it
  // would draw the same set each morning; the day's number makes each day's draw its own.
  const uint64_t day =
      static_cast<uint64_t>(engine::Clock::Of(engine()).Today().ticks() / engine::TimeSpan::kTicksPerDay);
  // The 32-bit draw fills the upper half of the seed and the multiplied day number is XORed over
  // all 64 bits. The multiplier is odd, so different days give different products, and an equal
  // draw on two days still ends in two seeds.
  engine::Random draw((static_cast<uint64_t>(random().NextU32()) << 32) ^ (day * 0x9E3779B97F4A7C15ull));
  const auto set = Draw(draw);
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  // Writes all six keys of each mission, so progress and claimed flags of the previous set cannot
  // leak into the new one.
  for (int i = 1; i <= kMissions; ++i) {
    const Mission& m = set[static_cast<size_t>(i - 1)];
    prefs.SetInt(Key(i, "_Type"), m.type);
    prefs.SetInt(Key(i, "_Goal"), m.goal);
    prefs.SetInt(Key(i, "_Reward"), m.reward);
    prefs.SetInt(Key(i, "_IsDiamond"), m.isDiamond ? 1 : 0);
    prefs.SetInt(Key(i, "_Progress"), 0);
    prefs.SetInt(Key(i, "_Claimed"), 0);
  }
}

ChallengeManager::Mission ChallengeManager::GetMission(int index) const {
  const engine::Preferences& prefs = engine::Preferences::Of(engine());
  Mission m;
  m.type = prefs.GetInt(Key(index, "_Type"), 0);
  // The default goal of 1 against a default progress of 0 keeps a mission that was never stored
  // from counting as ready.
  m.goal = prefs.GetInt(Key(index, "_Goal"), 1);
  m.progress = prefs.GetInt(Key(index, "_Progress"), 0);
  m.reward = prefs.GetInt(Key(index, "_Reward"), 0);
  m.isDiamond = prefs.GetInt(Key(index, "_IsDiamond"), 0) == 1;
  m.claimed = prefs.GetInt(Key(index, "_Claimed"), 0) == 1;
  return m;
}

bool ChallengeManager::IsReady(int index) const {
  const Mission m = GetMission(index);
  return !m.claimed && m.progress >= m.goal;
}

void ChallengeManager::AddProgress(int missionType, int amount) {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  for (int i = 1; i <= kMissions; ++i) {
    // The default of -1 matches no row of the table, so nothing is counted before a set exists.
    // The kinds in a set differ, so at most one mission moves.
    if (prefs.GetInt(Key(i, "_Type"), -1) != missionType) continue;
    const std::string key = Key(i, "_Progress");
    // Uncapped, but a counter that cannot wrap round to a negative amount.
    const int64_t sum = static_cast<int64_t>(prefs.GetInt(key, 0)) + amount;
    // The sum is formed in 64 bits and then clamped: a counter at INT32_MAX stays there when 5 is
    // added.
    prefs.SetInt(key, static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
  }
  prefs.Save();
  UpdateUI();
}

// Expects a mission for which IsReady holds, since it consults neither the progress nor the
// claimed flag.
void ChallengeManager::ClaimMission(int index) {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  const Mission m = GetMission(index);
  // Marked and saved before the payment, so an interruption between the two cannot leave a paid
  // mission open to a second claim.
  prefs.SetInt(Key(index, "_Claimed"), 1);
  prefs.Save();
  if (SaveManager* save = SaveManager::Instance()) {
    if (m.isDiamond)
      save->SpendDiamonds(-m.reward);  // a negative spend adds, saves and refreshes the top bar
    else
      save->AddCoins(m.reward);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->buySuccessSound);
  UpdateUI();
}

// ---- the panel ---------------------------------------------------------------------------------

std::string ChallengeManager::GetMissionText(int type, int goal) {
  // A stored type outside the table gives an empty text instead of a read past its end.
  if (type < 0 || type >= kKinds) return std::string();
  const Kind& kind = kKindTable[type];
  return std::string(kind.first) + SaveManager::ToPersianNumber(std::to_string(goal)) + kind.last;
}

ChallengeManager::Block ChallengeManager::BlockOf(int index) const {
  switch (index) {
    case 1:
      return {c1Desc, c1ProgressTxt, c1Slider, c1ClaimBtn, c1RewardText};
    case 2:
      return {c2Desc, c2ProgressTxt, c2Slider, c2ClaimBtn, c2RewardText};
    // Any index other than 1 or 2 gets the third block, so callers must stay within 1 to
    // kMissions.
    default:
      return {c3Desc, c3ProgressTxt, c3Slider, c3ClaimBtn, c3RewardText};
  }
}

void ChallengeManager::UpdateUI() {
  // Does nothing without a SaveManager; OnEnable and Start run it again later.
  if (!SaveManager::Instance()) return;
  for (int i = 1; i <= kMissions; ++i) {
    const Block b = BlockOf(i);
    RefreshMissionBlock(i, b.desc, b.progressTxt, b.slider, b.rewardText, b.claimBtn);
  }
}

void ChallengeManager::RefreshMissionBlock(int index, engine::Text* desc, engine::Text* progTxt,
                                           engine::Slider* slider, engine::Text* rew, engine::Button* btn) {
  const Mission m = GetMission(index);
  if (desc) desc->SetText(GetMissionText(m.type, m.goal));
  // Progress is stored uncapped, so the text caps it: 9 out of 7 is shown as 7/7.
  if (progTxt)
    progTxt->SetText(SaveManager::ToPersianNumber(std::to_string(std::min(m.progress, m.goal)) + "/" +
                                                  std::to_string(m.goal)));
  if (slider) {
    slider->minValue = 0;
    slider->maxValue = static_cast<float>(m.goal);
    slider->value = static_cast<float>(m.progress);
  }
  if (rew) {
    rew->SetText(SaveManager::ToPersianNumber(std::to_string(m.reward)) +
                 (m.isDiamond ? kDiamondsWord : kCoinsWord));
    rew->color = m.isDiamond ? kDiamondColor : kCoinColor;
  }
  if (!btn) return;
  // These defaults describe a mission ready to claim; the two branches below replace all three
  // values for the other states, claimed taking precedence over incomplete.
  const char* label = kClaimText;
  const engine::AssetRef<engine::Sprite>* look = &claimReadySprite;
  bool interactable = true;
  if (m.claimed) {
    interactable = false;
    look = &claimedSprite;
    label = kClaimedText;
  } else if (m.progress < m.goal) {
    interactable = false;
    look = &incompleteSprite;
    label = kIncompleteText;
  }
  btn->interactable = interactable;
  if (auto* image = btn->GetComponent<engine::Image>()) image->sprite = *look;
  // Inactive children are searched too, so a hidden label already has the right text when it
  // appears.
  if (auto* text = btn->GetComponentInChildren<engine::Text>(/*includeInactive=*/true)) text->SetText(label);
}

// Reads the stored values and changes none, so the output reflects the preferences and not what
// the panel last showed.
void ChallengeManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  w.Field("lastLoginDate", engine::Preferences::Of(engine()).GetString(kLastLoginDateKey));
  w.Key("missions").BeginArray();
  for (int i = 1; i <= kMissions; ++i) {
    const Mission m = GetMission(i);
    w.BeginObject();
    w.Field("type", m.type);
    w.Field("goal", m.goal);
    w.Field("progress", m.progress);
    w.Field("reward", m.reward);
    w.Field("isDiamond", m.isDiamond);
    w.Field("claimed", m.claimed);
    // Repeats the rule of IsReady on the mission already read. RefreshMissionBlock applies the
    // same rule to its button, so a change to it belongs in all three places.
    w.Field("ready", !m.claimed && m.progress >= m.goal);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
}

}  // namespace game
