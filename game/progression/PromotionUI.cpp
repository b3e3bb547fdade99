/*
 * Plays a timed ceremony when the save manager holds a pending rank. Start hides the panel and
 * calls CheckForPromotion, which starts the Ceremony routine; that waits, shows the panel with its
 * effects, badge and title, animates the scale and finally clears the pending rank. Closing the
 * panel only hides it and stops the fireworks.
 */
#include "game/progression/PromotionUI.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/save/SaveManager.h"

namespace game {

void PromotionUI::Reflect(engine::TypeBuilder<PromotionUI>& t) {
  t.Field("promotionPanel", &PromotionUI::promotionPanel)
      .Field("newRankIcon", &PromotionUI::newRankIcon)
      .Field("rankTitleText", &PromotionUI::rankTitleText)
      .Field("fireworksVFX", &PromotionUI::fireworksVFX)
      .Field("promotionFanfareSound", &PromotionUI::promotionFanfareSound)
      .Field("rankLargeSprites", &PromotionUI::rankLargeSprites)
      .Field("closeButton", &PromotionUI::closeButton);
}

float PromotionUI::PopScale(float t) {
  if (t >= kPopSeconds) return 1;
  const float x = t / kPopSeconds - 1;
  return 1 + 0.5f * x * x * x + 0.5f * x * x;
}

void PromotionUI::Awake() {
  // A component that does not get the instance binds nothing and registers no writer.
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  if (closeButton) closeButton->onClick.AddListener([this] { ClosePromotionPanel(); });
  engine().AddStateWriter("promotion", [this](engine::JsonWriter& w) { WriteState(w); });
}

void PromotionUI::OnDestroy() {
  // Only the instance registered the writer; a duplicate being destroyed must leave it in place.
  if (IsInstance()) engine().RemoveStateWriter("promotion");
}

void PromotionUI::Start() {
  if (promotionPanel) promotionPanel->SetActive(false);
  CheckForPromotion();
}

bool PromotionUI::IsShowing() const { return promotionPanel && promotionPanel->activeSelf(); }

void PromotionUI::CheckForPromotion() {
  const SaveManager* save = SaveManager::Instance();
  // -1 means that no promotion is waiting.
  if (!save || save->pendingPromotionRank == -1) return;
  // A repeated call restarts the ceremony, so two routines never drive the panel's scale at once.
  if (ceremony_.IsRunning()) StopRoutine(ceremony_);
  ceremony_ = StartRoutine(Ceremony(save->pendingPromotionRank));
}

void PromotionUI::SetPanelScale(float s) {
  if (promotionPanel) promotionPanel->transform().SetLocalScale(engine::Vec3(s, s, 1));
}

engine::Routine PromotionUI::Ceremony(int32_t rank) {
  co_await engine::SecondsRealtime(kDelay);
  // Counted after the delay, so a ceremony stopped while still waiting does not count.
  ++ceremoniesShown_;
  shownRank_ = rank;
  if (promotionPanel) promotionPanel->SetActive(true);
  if (fireworksVFX)
    for (engine::ParticleSystem* p :
         fireworksVFX->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
      p->Play();
  if (AudioManager* audio = AudioManager::Instance(); audio && promotionFanfareSound)
    audio->PlaySound(promotionFanfareSound);
  // A rank without a sprite leaves the icon as it was, and the ceremony still runs to its end. The
  // title below follows the same rule.
  if (newRankIcon && rank >= 0 && static_cast<size_t>(rank) < rankLargeSprites.size())
    newRankIcon->sprite = rankLargeSprites[static_cast<size_t>(rank)];
  if (const SaveManager* save = SaveManager::Instance();
      save && rankTitleText && rank >= 0 && static_cast<size_t>(rank) < save->rankTitles.size())
    rankTitleText->SetText(save->rankTitles[static_cast<size_t>(rank)]);

  // The pop runs on real time, like every UI animation.
  float t = 0;
  SetPanelScale(PopScale(0));
  while (t < kPopSeconds) {
    co_await engine::NextFrame();
    t += time().unscaledDeltaTime;
    SetPanelScale(PopScale(t));
  }
  // The last frame may overshoot the pop's length, but PopScale already returns 1 there; this
  // states the resting scale outright.
  SetPanelScale(1);
  // The save manager is looked up again, since no pointer to it is held across the waits above.
  if (SaveManager* save = SaveManager::Instance()) save->ClearPendingPromotion();
}

// Does not touch the pending rank; clearing it is left to the last step of Ceremony.
void PromotionUI::ClosePromotionPanel() {
  if (promotionPanel) promotionPanel->SetActive(false);
  // Covers the same set of systems that Ceremony started, inactive children included.
  if (fireworksVFX)
    for (engine::ParticleSystem* p :
         fireworksVFX->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
      p->Stop();
}

void PromotionUI::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  w.Field("showing", IsShowing());
  w.Field("ceremoniesShown", ceremoniesShown_);
  w.Field("rank", shownRank_);
  w.Field("titleText", rankTitleText ? std::string_view(rankTitleText->text()) : std::string_view());
  w.Field("badge", newRankIcon ? std::string_view(newRankIcon->sprite.path) : std::string_view());
  w.EndObject();
}

}  // namespace game
