#pragma once
// A sprite (or, without one, a plain rectangle) in the colour given: stretched over the
// rectangle, sliced around the sprite's borders, or filled part way (progress bars, cooldowns).
#include <cstdint>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
const std::vector<std::pair<ImageType, const char*>>& EnumNamesOf(ImageType);
const std::vector<std::pair<FillMethod, const char*>>& EnumNamesOf(FillMethod);

class Image : public Graphic {
 public:
  AssetRef<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;  // sliced: draw the middle
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top,
  // 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  static void Reflect(TypeBuilder<Image>& t);

  // The picture code gives the image; a sprite-swapping control takes it as its normal look, even
  // when it is the picture of the look on show.
  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite.asset = std::move(s);
    sprite.path.clear();
    ++spritesGiven_;
  }
  // How many times SetSprite was called.
  uint32_t spritesGiven() const { return spritesGiven_; }
  const Texture* mainTexture() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh, const Rect& r) override;
  bool MeshInputsChanged() override;

 private:
  struct Inputs {
    const Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false, fillCenter = true, fillClockwise = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs Current() const;
  uint32_t spritesGiven_ = 0;
  Inputs built_;
  bool hasBuilt_ = false;
};

}  // namespace engine
