#pragma once
// The flickering grain over the surveillance picture: a 256 x 256 grey noise texture, made once,
// on the raw image of the same object, whose texture rectangle jumps to a new random offset about
// noiseSpeed times a second. No pixel is written after that.
//
// The texture is made when the overlay first comes on (Awake): an overlay switched on in the
// middle of a frame draws that frame before its components start, and must draw the grain.
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace game {

class SpyCameraEffect : public engine::Component {
 public:
  static constexpr int kNoiseSize = 256;
  static constexpr float kMinAlpha = 0.2f, kMaxAlpha = 0.8f;

  engine::Color cameraTint{0.2f, 0.2f, 0.2f, 0.7f};
  float noiseSpeed = 20;  // jumps per second
  // The image that shows the noise; the one on the same object when the scene names none.
  engine::Ref<engine::RawImage> rawImage;
  std::shared_ptr<engine::Texture> noiseTexture;
  float timeTimer = 0;

  static void Reflect(engine::TypeBuilder<SpyCameraEffect>& t);

  void Awake() override;
  void Update() override;
};

}  // namespace game
