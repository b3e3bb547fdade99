// The promotion ceremony against a save manager: shown once, half a second after the scene starts,
// with the pending rank's badge and title; the pop of the panel; the pending rank cleared (in the
// file too) only when the pop is over.
#include <gtest/gtest.h>

#include <string>

#include "RankFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/PromotionUI.h"
#include "game/save/SaveManager.h"

namespace {

using game::PromotionUI;

class PromotionTest : public ranktest::WithSave {
 protected:
  // The ceremony's objects; its scene start runs with the first frame.
  void Make() {
    engine::GameObject* root = e->CreateObject("Promotion");
    root->SetActive(false);
    ui = root->AddComponent<PromotionUI>();
    ui->promotionPanel = e->CreateObject("Panel", &root->transform());
    ui->newRankIcon =
        e->CreateObject("Badge", &ui->promotionPanel->transform())->AddComponent<engine::Image>();
    ui->rankTitleText =
        e->CreateObject("Title", &ui->promotionPanel->transform())->AddComponent<engine::Text>();
    engine::GameObject* fireworks = e->CreateObject("Fireworks", &ui->promotionPanel->transform());
    ui->fireworksVFX = fireworks->AddComponent<engine::ParticleSystem>();
    shell = e->CreateObject("Shell", &fireworks->transform())->AddComponent<engine::ParticleSystem>();
    for (auto* p : {ui->fireworksVFX.get(), shell}) p->playOnAwake = false;
    ui->rankLargeSprites = LargeBadges();
    root->SetActive(true);
  }
  bool Showing() const { return ui->promotionPanel->activeSelf(); }
  float Scale() const { return ui->promotionPanel->transform().localScale().x; }
  // What the file will say at the next start: a fresh load of the save.
  int StoredPending() const { return save->GetInt("Progression", "PendingPromotion", -99); }

  PromotionUI* ui = nullptr;
  engine::ParticleSystem* shell = nullptr;
};

TEST_F(PromotionTest, APendingRankShowsItsBadgeAndTitleAfterHalfASecondThenClears) {
  save->pendingPromotionRank = 2;
  save->SetInt("Progression", "PendingPromotion", 2);
  Make();
  e.Frames(1);
  EXPECT_FALSE(Showing());
  e.Frames(27);  // 28 frames: 0.467 s
  EXPECT_FALSE(Showing());
  e.Frames(3);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(ui->newRankIcon->sprite.path, "Large2");
  EXPECT_EQ(ui->rankTitleText->text(), "\uFEAD\uFE8D\uFEEE\uFE98\uFEB3\uFE8D");  // rank 2's title
  EXPECT_TRUE(ui->fireworksVFX->isPlaying());
  EXPECT_TRUE(shell->isPlaying());
  // Still pending while the panel pops.
  e.Frames(2);
  EXPECT_EQ(save->pendingPromotionRank, 2);
  EXPECT_GT(Scale(), 1.0f);
  e.Frames(30);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(save->pendingPromotionRank, -1);
  EXPECT_EQ(StoredPending(), -1);
  EXPECT_EQ(ui->ceremoniesShown(), 1);
  EXPECT_TRUE(Showing());  // until the player closes it

  ui->ClosePromotionPanel();
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(ui->fireworksVFX->isEmitting());
  EXPECT_FALSE(shell->isEmitting());

  // The next start of the scene: nothing.
  e->Destroy(&ui->gameObject());
  e.Frames(1);
  Make();
  e.Frames(120);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ui->ceremoniesShown(), 0);
}

TEST_F(PromotionTest, NothingPendingShowsNothing) {
  Make();
  e.Frames(120);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ui->ceremoniesShown(), 0);
}

TEST_F(PromotionTest, AScenesEndBeforeThePopIsOverLeavesTheRankPending) {
  save->pendingPromotionRank = 4;
  Make();
  e.Frames(35);  // shown, popping
  ASSERT_TRUE(Showing());
  e->Destroy(&ui->gameObject());
  e.Frames(30);
  EXPECT_EQ(save->pendingPromotionRank, 4);
  Make();
  e.Frames(90);
  EXPECT_EQ(ui->newRankIcon->sprite.path, "Large4");
  EXPECT_EQ(save->pendingPromotionRank, -1);
}

TEST_F(PromotionTest, ARankBeyondThePicturesKeepsThePictureAndStillClears) {
  save->pendingPromotionRank = 9;
  Make();
  ui->newRankIcon->sprite.path = "Before";
  e.Frames(90);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(ui->newRankIcon->sprite.path, "Before");
  EXPECT_EQ(ui->rankTitleText->text(), "");
  EXPECT_EQ(save->pendingPromotionRank, -1);
}

TEST(PromotionPop, SwellsToAboutOnePointZeroSevenAndSettlesAtOne) {
  EXPECT_FLOAT_EQ(PromotionUI::PopScale(0), 1);                               // x = -1
  EXPECT_NEAR(PromotionUI::PopScale(0.4f / 3), 1 + 2.0f / 27, 1e-5);          // x = -2/3
  EXPECT_NEAR(PromotionUI::PopScale(0.2f), 1.0625f, 1e-5);                    // x = -1/2
  EXPECT_NEAR(PromotionUI::PopScale(0.3f), 1 - 0.5f / 64 + 0.5f / 16, 1e-5);  // x = -1/4
  EXPECT_FLOAT_EQ(PromotionUI::PopScale(0.4f), 1);
  EXPECT_FLOAT_EQ(PromotionUI::PopScale(5), 1);
}

}  // namespace
