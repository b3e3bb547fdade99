#pragma once
// The desktop stand-in for a rewarded video: a full-screen card over everything, with a
// countdown in Persian digits, a bar that fills while the viewer watches, and a close button
// (closing before the countdown ends forfeits the reward). It carries no words, so it needs no
// shaping and reads the same in any language.
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/AdService.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Text;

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

 private:
  Engine& engine_;
  AdService& service_;
  float total_ = 0;
  Ref<GameObject> root_;
  Ref<Button> close_;
  Ref<Text> countdown_;
  Ref<Image> progress_;
};

}  // namespace engine
