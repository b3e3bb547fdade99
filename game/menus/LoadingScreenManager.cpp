/*
 * Shows a loading screen with a random background and drone while the next scene loads behind it.
 * Start sets the opening state and then launches separate routines for the drone's entry, the
 * logo's growth and the loading itself. The drone's entry hands over to Update, which makes it
 * hover. The loading routine holds the new scene back until both the minimum time has passed and
 * the load is ready, and the bar follows the slower of the two.
 */
#include "game/menus/LoadingScreenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/menus/MenuManager.h"

namespace game {

using engine::Vec2;

namespace {
// The loader's progress stops here while activation is held back: this value means loaded.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void LoadingScreenManager::Reflect(engine::TypeBuilder<LoadingScreenManager>& t) {
  t.Field("backgroundImage", &LoadingScreenManager::backgroundImage)
      .Field("droneImage", &LoadingScreenManager::droneImage)
      .Field("droneRect", &LoadingScreenManager::droneRect)
      .Field("logoRect", &LoadingScreenManager::logoRect)
      .Field("loadingSlider", &LoadingScreenManager::loadingSlider)
      .Field("backgroundSprites", &LoadingScreenManager::backgroundSprites)
      .Field("droneSprites", &LoadingScreenManager::droneSprites)
      .Field("loadingDuration", &LoadingScreenManager::loadingDuration)
      .Field("droneStartPos", &LoadingScreenManager::droneStartPos)
      .Field("droneEndPos", &LoadingScreenManager::droneEndPos)
      .Field("animationDuration", &LoadingScreenManager::animationDuration)
      .Field("hoverAmount", &LoadingScreenManager::hoverAmount)
      .Field("hoverSpeed", &LoadingScreenManager::hoverSpeed)
      .Field("nextSceneName", &LoadingScreenManager::nextSceneName);
}

void LoadingScreenManager::Start() {
  engine::Random& random = engine().random();
  if (!backgroundSprites.empty() && backgroundImage) {
    const auto& pick =
        backgroundSprites[static_cast<size_t>(random.Range(0, static_cast<int>(backgroundSprites.size())))];
    // An empty slot in the list leaves the picture that the scene already shows.
    if (pick) backgroundImage->SetSprite(pick.asset);
  }
  if (!droneSprites.empty() && droneImage) {
    const auto& pick =
        droneSprites[static_cast<size_t>(random.Range(0, static_cast<int>(droneSprites.size())))];
    if (pick) {
      droneImage->SetSprite(pick.asset);
      // The rectangle takes the size of the chosen sprite, so drone pictures of different shapes
      // aren't stretched.
      if (auto* rect = droneImage->GetComponent<engine::RectTransform>()) rect->sizeDelta = pick->size();
    }
  }
  // The opening state is set before the routines start, because they wait 0.1 s and 0.3 s before
  // they move anything and the drone and logo would otherwise show at their scene values
  // meanwhile.
  if (droneRect) droneRect->anchoredPosition = droneStartPos;
  if (logoRect) logoRect->transform().SetLocalScale(engine::Vec3(0));
  if (loadingSlider) loadingSlider->SetValueWithoutNotify(0);

  engine().AddStateWriter("loading", [this](engine::JsonWriter& w) { WriteState(w); });
  stateWriterAdded_ = true;

  if (droneRect) StartRoutine(CinematicDroneEntry());
  if (logoRect) StartRoutine(SmoothScale(logoRect, 1, 0.8f));
  StartRoutine(LoadingRoutine());
}

void LoadingScreenManager::OnDestroy() {
  // The flag covers an object destroyed before its Start ran, which has no writer to remove.
  if (stateWriterAdded_) engine().RemoveStateWriter("loading");
  stateWriterAdded_ = false;
}

void LoadingScreenManager::Update() {
  if (!isHovering || !droneRect) return;
  const float t = static_cast<float>(time().time);
  // The height swings around the end position: with a hoverAmount of 10 it stays within 10 units
  // above or below droneEndPos.y.
  droneRect->anchoredPosition = Vec2(droneEndPos.x, droneEndPos.y + hoverAmount * std::sin(t * hoverSpeed));
}

engine::Routine LoadingScreenManager::CinematicDroneEntry() {
  co_await engine::Seconds(0.1);
  float t = 0;
  while (t < animationDuration) {
    t += time().deltaTime;
    const float k = MenuManager::SlideEase(t, animationDuration);
    // The rectangle may have gone during the wait; leaving here also keeps isHovering false.
    if (!droneRect) co_return;
    droneRect->anchoredPosition = droneStartPos + (droneEndPos - droneStartPos) * k;
    co_await engine::NextFrame();
  }
  if (droneRect) droneRect->anchoredPosition = droneEndPos;
  // Set last, because Update writes the same position and would fight the entry movement if it
  // began earlier.
  isHovering = true;
}

// The reference is taken by value, so the routine holds its own copy across frames, and it is
// tested again after each wait.
engine::Routine LoadingScreenManager::SmoothScale(engine::Ref<engine::RectTransform> rect, float targetScale,
                                                  float duration) {
  if (!rect) co_return;
  rect->transform().SetLocalScale(engine::Vec3(0));
  co_await engine::Seconds(0.3);
  float t = 0;
  while (t < duration) {
    t += time().deltaTime;
    const float k = MenuManager::SlideEase(t, duration);
    if (!rect) co_return;
    rect->transform().SetLocalScale(engine::Vec3(targetScale * k));
    co_await engine::NextFrame();
  }
  if (rect) rect->transform().SetLocalScale(engine::Vec3(targetScale));
}

std::shared_ptr<engine::AsyncSceneLoad> LoadingScreenManager::BeginLoad(const std::string& sceneName) {
  return engine().scenes().LoadSceneAsync(sceneName);
}

engine::Routine LoadingScreenManager::LoadingRoutine() {
  operation_ = BeginLoad(nextSceneName);
  // Must come before the first wait, or a fast load could switch scenes before the minimum time is
  // over.
  operation_->allowSceneActivation = false;
  elapsed_ = 0;
  for (;;) {
    const float progress = operation_->progress();
    // Time alone isn't enough, since a slow load would be activated unready, and progress alone
    // would let a fast load cut the screen short.
    if (elapsed_ >= loadingDuration && progress >= kLoadedProgress) {
      if (loadingSlider) loadingSlider->SetValueWithoutNotify(1);
      operation_->allowSceneActivation = true;
      co_return;
    }
    elapsed_ += time().deltaTime;
    // With a duration of zero or less the clock counts as finished, which avoids the division and
    // leaves the bar to the load alone.
    const float byClock = loadingDuration > 0 ? elapsed_ / loadingDuration : 1.0f;
    // Load progress is rescaled so that 0.9 fills the bar. With a duration of 4 s, after 1 s and
    // at progress 0.45 the shares are 0.25 and 0.5, so the bar shows 0.25.
    const float bar = std::clamp(std::min(byClock, progress / kLoadedProgress), 0.0f, 1.0f);
    if (loadingSlider) loadingSlider->SetValueWithoutNotify(bar);
    co_await engine::NextFrame();
  }
}

void LoadingScreenManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  w.Field("elapsed", static_cast<double>(elapsed_));
  w.Field("bar", static_cast<double>(loadingSlider ? loadingSlider->value : 0.0f));
  // Before LoadingRoutine has stored its operation, progress is reported as 0.
  w.Field("loadProgress", static_cast<double>(operation_ ? operation_->progress() : 0.0f));
  w.Field("nextScene", nextSceneName);
  w.Field("droneHovering", isHovering);
  w.EndObject();
}

}  // namespace game
