/*
 * Fills one noise texture with random pixels in Awake, then makes it flicker in Update by moving
 * only the image's texture rectangle. Without a raw image no texture is made and nothing moves.
 */
#include "game/effects/SpyCameraEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace game {

void SpyCameraEffect::Reflect(engine::TypeBuilder<SpyCameraEffect>& t) {
  t.Field("cameraTint", &SpyCameraEffect::cameraTint)
      .Field("noiseSpeed", &SpyCameraEffect::noiseSpeed)
      .Field("rawImage", &SpyCameraEffect::rawImage);
}

namespace {

// Clamps before rounding, so the result always fits a byte: 0.2 becomes 51 and 0.8 becomes 204.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

void SpyCameraEffect::Awake() {
  if (!rawImage) rawImage = GetComponent<engine::RawImage>();
  engine::RawImage* image = rawImage.get();
  if (!image) return;
  image->color = cameraTint;
  noiseTexture = engine::Texture::Create(kNoiseSize, kNoiseSize, /*mipmaps=*/false);
  uint8_t* px = noiseTexture->mutablePixels();
  engine::Random& rng = random();
  for (int i = 0; i < kNoiseSize * kNoiseSize; ++i, px += 4) {
    const uint8_t g = ToByte(rng.Value());
    px[0] = px[1] = px[2] = g;
    px[3] = ToByte(rng.Range(kMinAlpha, kMaxAlpha));
  }
  // The rectangle is a full texture wide from a random offset, so 0.7 reaches to 1.7 and must wrap
  // around.
  noiseTexture->wrapMode = engine::WrapMode::Repeat;
  noiseTexture->name = "SpyCameraNoise";
  noiseTexture->Apply();
  image->SetTexture(noiseTexture);
}

void SpyCameraEffect::Update() {
  timeTimer += time().deltaTime;
  // At a speed of 20 more than 0.05 s must pass; zero or less stops the jumps before the division.
  if (noiseSpeed <= 0 || timeTimer <= 1 / noiseSpeed) return;
  timeTimer = 0;
  if (engine::RawImage* image = rawImage.get()) {
    engine::Random& rng = random();
    const float x = rng.Value();
    const float y = rng.Value();
    image->uvRect = {x, y, 1, 1};
  }
}

}  // namespace game
