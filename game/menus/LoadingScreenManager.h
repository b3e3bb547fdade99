#pragma once
// The app's entry scene: it loads the main scene in the background while a drone picture flies
// in and hovers, the logo grows in and a bar fills. The screen stays at least loadingDuration
// seconds, so its animation is seen on fast devices too, and hands over as soon as the main scene
// is ready and that time has passed. The bar follows whichever is slower, the clock or the load.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class AsyncSceneLoad;
class Image;
class JsonWriter;
class RectTransform;
class Slider;
class Sprite;
}  // namespace engine

namespace game {

class LoadingScreenManager : public engine::Component {
 public:
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> droneImage;
  engine::Ref<engine::RectTransform> droneRect;
  engine::Ref<engine::RectTransform> logoRect;
  engine::Ref<engine::Slider> loadingSlider;
  std::vector<engine::AssetRef<engine::Sprite>> backgroundSprites;
  std::vector<engine::AssetRef<engine::Sprite>> droneSprites;
  float loadingDuration = 3;
  engine::Vec2 droneStartPos{1000, 1000};
  engine::Vec2 droneEndPos{0, 0};
  float animationDuration = 1.2f;
  float hoverAmount = 15;
  float hoverSpeed = 2;  // radians per second
  std::string nextSceneName = "MainMenu";
  bool isHovering = false;

  static void Reflect(engine::TypeBuilder<LoadingScreenManager>& t);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Routine CinematicDroneEntry();
  engine::Routine SmoothScale(engine::Ref<engine::RectTransform> rect, float targetScale, float duration);
  engine::Routine LoadingRoutine();

  // Seconds counted by the loading routine, and the load it waits for (null before it starts).
  float elapsed() const { return elapsed_; }
  const engine::AsyncSceneLoad* operation() const { return operation_.get(); }

 protected:
  // Starts the background load of the next scene with its activation held back.
  virtual std::shared_ptr<engine::AsyncSceneLoad> BeginLoad(const std::string& sceneName);

 private:
  void WriteState(engine::JsonWriter& w) const;

  std::shared_ptr<engine::AsyncSceneLoad> operation_;
  float elapsed_ = 0;
  bool stateWriterAdded_ = false;
};

}  // namespace game
