#pragma once
// The desktop stand-in for a rewarded video: a full-screen card over everything, with a
// countdown in Persian digits, a bar that fills while the viewer watches, and a close button
// (closing before the countdown ends forfeits the reward), framed under a title and a note that
// the reward follows the end (both stored as shaped Persian, in visual order, as the game's
// labels are). Its pictures come from the asset folder's sprites/sponsor/ (flat colours without).
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/AdService.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
struct Color;

class SponsorCard : public AdPresenter {
 public:
  SponsorCard(Engine& engine, AdService& service);
  ~SponsorCard() override;

  void Show(const std::string& placementId, float seconds) override;
  void Update(float secondsLeft) override;
  void Hide() override;

  // The card's objects while it shows (tests press the button and read the countdown).
  GameObject* root() const;
  Button* closeButton() const;
  Text* countdown() const;
  Image* progress() const;

  // Whole seconds left as Persian digits ("۵" for 4.2 s).
  static std::string CountdownText(float secondsLeft);

  // "پیام حامی" (the sponsor's message) and "جایزه پس از پایان ویدیو" (the reward comes at the
  // video's end), shaped.
  static constexpr const char* kTitle = "\uFBFD\uFEE3\uFE8E\uFEA3 \uFEE1\uFE8E\uFBFF\uFB58";
  static constexpr const char* kNote =
      "\uFEEE\uFBFE\uFEAA\uFBFE\uFEED \uFEE5\uFE8E\uFBFE\uFE8E\uFB58 \uFEAF\uFE8D \uFEB2\uFB58 "
      "\uFEE9\uFEB0\uFBFE\uFE8E\uFE9F";
  static constexpr const char* kPictures = "sprites/sponsor/";

 private:
  // The picture of that name under kPictures, or null when the asset folder has none.
  std::shared_ptr<engine::Sprite> Sprite(const char* file) const;
  // An image on rect showing the picture (sliced or whole), else the fallback colour; whether the
  // picture was there.
  bool Picture(RectTransform& rect, const char* file, Color fallback, bool sliced) const;

  Engine& engine_;
  AdService& service_;
  float total_ = 0;
  Ref<GameObject> root_;
  Ref<Button> close_;
  Ref<Text> countdown_;
  Ref<Image> progress_;
};

}  // namespace engine
