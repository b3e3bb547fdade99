/*
 * Lets the player page through the ranks, showing for each its badge, name, status and a progress
 * bar. OpenPanel reads the held rank and starts the view there; NextRank and PrevRank move
 * currentIndex within the list of titles and call UpdateCarouselUI. That fills the widgets and
 * gives each arrow a target through Place, and Update moves the arrows there with Step. The
 * arrows' resting positions must be read before anything moves them, so TakeStartPositions runs
 * first on both the Start and OpenPanel paths.
 */
#include "game/progression/RankCarousel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuEvents.h"
#include "game/menus/SettingsManager.h"
#include "game/save/SaveManager.h"

namespace game {

void RankCarousel::Reflect(engine::TypeBuilder<RankCarousel>& t) {
  t.Field("largeRankSprites", &RankCarousel::largeRankSprites)
      .Field("rankLargeImage", &RankCarousel::rankLargeImage)
      .Field("rankNameText", &RankCarousel::rankNameText)
      .Field("statusText", &RankCarousel::statusText)
      .Field("progressSlider", &RankCarousel::progressSlider)
      .Field("nextButtonPanel", &RankCarousel::nextButtonPanel)
      .Field("prevButtonPanel", &RankCarousel::prevButtonPanel)
      .Field("panel", &RankCarousel::panel)
      .Field("openButton", &RankCarousel::openButton)
      .Field("closeButton", &RankCarousel::closeButton)
      .Field("slideOffset", &RankCarousel::slideOffset)
      .Field("slideSpeed", &RankCarousel::slideSpeed);
}

void RankCarousel::Awake() {
  if (openButton) openButton->onClick.AddListener([this] { OpenPanel(); });
  if (closeButton) closeButton->onClick.AddListener([this] { ClosePanel(); });
  engine().AddStateWriter("ranks", [this](engine::JsonWriter& w) { WriteState(w); });
  // The browser closes whenever a menu tab is used.
  tabHeard_ = engine().events().Subscribe<MenuTabChosen>([this](const MenuTabChosen&) {
    if (IsOpen()) ClosePanel();
  });
}

void RankCarousel::OnDestroy() {
  // The handler and the state writer both capture this, so both are released here.
  tabHeard_.Reset();
  engine().RemoveStateWriter("ranks");
}

void RankCarousel::Start() {
  TakeStartPositions();
  // Guards against binding twice, which would make one press skip a rank.
  if (wired_) return;
  wired_ = true;
  auto firstButton = [](engine::RectTransform* container) {
    // The search includes inactive children, so a button that starts hidden is bound as well.
    return container ? container->gameObject().GetComponentInChildren<engine::Button>(true) : nullptr;
  };
  if (engine::Button* next = firstButton(nextButtonPanel.get()))
    next->onClick.AddListener([this] { NextRank(); });
  if (engine::Button* prev = firstButton(prevButtonPanel.get()))
    prev->onClick.AddListener([this] { PrevRank(); });
}

void RankCarousel::TakeStartPositions() {
  // Only the first call reads the positions. A later one could find an arrow already slid aside
  // and take that for its resting place.
  if (isInitialized) return;
  if (nextButtonPanel) nextStartX = nextButtonPanel->anchoredPosition.x;
  if (prevButtonPanel) prevStartX = prevButtonPanel->anchoredPosition.x;
  isInitialized = true;
}

// Without a separate panel, the component's own object is the one shown and hidden.
engine::GameObject& RankCarousel::PanelObject() { return panel ? *panel : gameObject(); }

bool RankCarousel::IsOpen() const { return panel ? panel->activeSelf() : gameObject().activeSelf(); }

void RankCarousel::OpenPanel() {
  // The browser takes the settings panel's place, as a tab does.
  if (SettingsManager* settings = SettingsManager::Instance()) settings->CloseSettings();
  PanelObject().SetActive(true);
  // OpenPanel may come before Start, and the arrows are placed below from these values.
  TakeStartPositions();
  const SaveManager* save = SaveManager::Instance();
  if (!save) return;
  // Each opening returns to the player's own rank, whatever was viewed last.
  currentIndex = playerCurrentRankIndex = save->GetRankIndex();
  if (nextButtonPanel) nextButtonPanel->anchoredPosition.x = nextStartX;
  if (prevButtonPanel) prevButtonPanel->anchoredPosition.x = prevStartX;
  // Instant, so the arrows do not slide in from where the last visit left them.
  UpdateCarouselUI(true);
}

void RankCarousel::ClosePanel() { PanelObject().SetActive(false); }

void RankCarousel::NextRank() {
  const SaveManager* save = SaveManager::Instance();
  if (!save) return;
  // The cast comes before the subtraction: with no titles the limit is -1, where an unsigned size
  // would wrap to a huge number.
  if (currentIndex < static_cast<int32_t>(save->rankTitles.size()) - 1) {
    ++currentIndex;
    UpdateCarouselUI(false);
  }
}

void RankCarousel::PrevRank() {
  if (!SaveManager::Instance()) return;
  if (currentIndex > 0) {
    --currentIndex;
    UpdateCarouselUI(false);
  }
}

// The share of the way from the previous milestone to this one, not from zero. With milestones 5,
// 15, 30, the first rank held and 8 wins, rank 1 gives (8 - 5) / (15 - 5) = 0.3, and rank 2 gives
// a negative value that is clamped to 0.
float RankCarousel::Progress(const std::vector<int32_t>& milestones, int32_t rank, int32_t heldRank,
                             int32_t missionsCompleted) {
  // A held rank is full whatever the win count says, and this also answers for a negative rank
  // that is not above the held one.
  if (rank <= heldRank) return 1;
  if (rank < 0 || static_cast<size_t>(rank) >= milestones.size()) return 0;
  const double m = milestones[static_cast<size_t>(rank)];
  // The first rank has no predecessor, so its way starts at 0 wins.
  const double p = rank > 0 ? milestones[static_cast<size_t>(rank - 1)] : 0;
  // Milestones that do not rise leave no way to go: the rank counts as reached once the wins do.
  if (m <= p) return missionsCompleted >= m ? 1.0f : 0.0f;
  // p and m are doubles, so this is not an integer division, which would give only whole steps.
  return static_cast<float>(std::clamp((missionsCompleted - p) / (m - p), 0.0, 1.0));
}

void RankCarousel::UpdateCarouselUI(bool isInstant) {
  const SaveManager* save = SaveManager::Instance();
  if (!save) return;
  const int32_t i = currentIndex;
  // Sprites, titles and milestones are separate lists that may differ in length, so each is
  // checked against its own size.
  const bool inMilestones = i >= 0 && static_cast<size_t>(i) < save->rankMilestones.size();
  if (rankLargeImage && i >= 0 && static_cast<size_t>(i) < largeRankSprites.size())
    rankLargeImage->sprite = largeRankSprites[static_cast<size_t>(i)];
  if (rankNameText && i >= 0 && static_cast<size_t>(i) < save->rankTitles.size())
    rankNameText->SetText(save->rankTitles[static_cast<size_t>(i)]);

  const float bar = Progress(save->rankMilestones, i, playerCurrentRankIndex, save->missionsCompleted);
  // A rank above the held one shows the total wins it takes, not the wins still missing: with a
  // milestone of 15 and 8 wins the number is 15.
  if (i > playerCurrentRankIndex) {
    if (statusText && inMilestones) {
      const int32_t m = save->rankMilestones[static_cast<size_t>(i)];
      statusText->SetText(SaveManager::ToPersianNumber(std::to_string(m)) + kMissionsNeededText);
    }
  } else if (statusText) {
    statusText->SetText(kUnlockedText);
  }
  if (progressSlider) progressSlider->SetValue(bar);

  const int32_t last = static_cast<int32_t>(save->rankTitles.size()) - 1;
  // At the last rank the next arrow goes right by slideOffset, and at the first the previous arrow
  // goes left by as much. With three titles, index 1 leaves both at rest and index 2 moves only
  // the next arrow. With a single title both are moved aside.
  Place(nextButtonPanel.get(), nextSlide_, nextStartX + (i >= last ? slideOffset : 0.0f), isInstant);
  Place(prevButtonPanel.get(), prevSlide_, prevStartX - (i <= 0 ? slideOffset : 0.0f), isInstant);
}

void RankCarousel::Place(engine::RectTransform* arrow, Slide& slide, float target, bool isInstant) {
  // Cancels a slide still under way, so an instant placement is not pulled off again by the next
  // Step.
  slide.running = false;
  if (!arrow) return;
  slide.target = target;
  if (isInstant)
    arrow->anchoredPosition.x = target;
  else
    slide.running = true;
}

// Covers a share of the remaining distance each frame, so the arrow slows as it nears the target.
// If dt * slideSpeed is 0.2, a gap of 100 shrinks to 80, then 64.
void RankCarousel::Step(engine::RectTransform* arrow, Slide& slide, float dt) {
  if (!slide.running) return;
  if (!arrow) {
    slide.running = false;
    return;
  }
  float& x = arrow->anchoredPosition.x;
  // The easing alone would only creep closer, so the last half unit is jumped and the slide ends
  // on the exact target.
  if (std::abs(slide.target - x) < 0.5f) {
    x = slide.target;
    slide.running = false;
    return;
  }
  // The share is capped at 1, so a long frame lands on the target instead of shooting past it.
  x += (slide.target - x) * std::clamp(dt * slideSpeed, 0.0f, 1.0f);
}

void RankCarousel::Update() {
  // On real time: the browser keeps moving while the game is frozen.
  const float dt = time().unscaledDeltaTime;
  Step(nextButtonPanel.get(), nextSlide_, dt);
  Step(prevButtonPanel.get(), prevSlide_, dt);
}

// viewedIndex is the rank on display and playerRankIndex the one held when the panel was last
// opened; they part as soon as the player pages.
void RankCarousel::WriteState(engine::JsonWriter& w) const {
  const SaveManager* save = SaveManager::Instance();
  w.BeginObject();
  w.Field("open", IsOpen());
  w.Field("viewedIndex", currentIndex);
  w.Field("playerRankIndex", playerCurrentRankIndex);
  w.Field("statusText", statusText ? std::string_view(statusText->text()) : std::string_view());
  w.Field("barValue", progressSlider ? progressSlider->value : 0.0f);
  w.Field("pendingPromotion", save ? save->pendingPromotionRank : -1);
  w.EndObject();
}

}  // namespace game
