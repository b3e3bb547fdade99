#include "engine/ui/SponsorCard.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr int kSortingOrder = 10000;  // above every game canvas

RectTransform* Child(Engine& e, const char* name, Transform& parent, Vec2 anchor, Vec2 size,
                     Vec2 position = Vec2(0)) {
  GameObject* go = e.CreateObject(name, &parent);
  auto* r = go->AddComponent<RectTransform>();
  r->Place(anchor, size, position);
  return r;
}

Text* Label(RectTransform* r, const std::string& text, int size, Color color) {
  auto* t = r->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->color = color;
  return t;
}

}  // namespace

SponsorCard::SponsorCard(Engine& engine, AdService& service) : engine_(engine), service_(service) {}

GameObject* SponsorCard::root() const { return root_.get(); }
Button* SponsorCard::closeButton() const { return close_.get(); }
Text* SponsorCard::countdown() const { return countdown_.get(); }
Image* SponsorCard::progress() const { return progress_.get(); }

SponsorCard::~SponsorCard() {
  if (GameObject* r = root_.get()) engine_.Destroy(r);
}

std::string SponsorCard::CountdownText(float secondsLeft) {
  const long whole = secondsLeft > 0 ? static_cast<long>(std::ceil(secondsLeft - 1e-4f)) : 0;
  std::string digits = std::to_string(whole), out;
  for (char c : digits) {
    const unsigned cp = 0x06F0 + static_cast<unsigned>(c - '0');  // EXTENDED ARABIC-INDIC DIGIT
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

void SponsorCard::Show(const std::string& /*placementId*/, float seconds) {
  Hide();
  total_ = seconds;
  GameObject* root = engine_.CreateObject("SponsorCard");
  // An ad may be on screen while the game reloads its scene; the card must outlive that.
  engine_.DontDestroyOnLoad(root);
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  root_ = root;

  // The backdrop takes every touch, so nothing of the game underneath reacts while it shows.
  RectTransform* shade = Child(engine_, "Shade", root->transform(), {0.5f, 0.5f}, {0, 0});
  shade->Stretch();
  shade->gameObject().AddComponent<Image>()->color = Color(0.04f, 0.05f, 0.08f, 0.96f);

  RectTransform* panel = Child(engine_, "Panel", shade->transform(), {0.5f, 0.5f}, {860, 1200});
  panel->gameObject().AddComponent<Image>()->color = Color(0.13f, 0.16f, 0.22f, 1);
  RectTransform* emblem = Child(engine_, "Emblem", panel->transform(), {0.5f, 0.5f}, {520, 520}, {0, 160});
  emblem->gameObject().AddComponent<Image>()->color = Color(0.95f, 0.71f, 0.16f, 1);
  countdown_ = Label(Child(engine_, "Countdown", emblem->transform(), {0.5f, 0.5f}, {520, 520}),
                     CountdownText(seconds), 220, Color(0.1f, 0.1f, 0.12f, 1));

  RectTransform* track = Child(engine_, "Track", panel->transform(), {0.5f, 0.5f}, {700, 36}, {0, -320});
  track->gameObject().AddComponent<Image>()->color = Color(0.25f, 0.28f, 0.35f, 1);
  RectTransform* bar = Child(engine_, "Bar", track->transform(), {0.5f, 0.5f}, {0, 0});
  bar->Stretch();
  auto* fill = bar->gameObject().AddComponent<Image>();
  fill->color = Color(0.3f, 0.8f, 0.45f, 1);
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0;
  progress_ = fill;

  RectTransform* closeRect = Child(engine_, "Close", shade->transform(), {1, 1}, {140, 140}, {-110, -110});
  closeRect->gameObject().AddComponent<Image>()->color = Color(0.3f, 0.32f, 0.38f, 1);
  auto* button = closeRect->gameObject().AddComponent<Button>();
  AdService* service = &service_;
  button->onClick.AddListener([service] { service->Close(); });
  close_ = button;
  Label(Child(engine_, "Cross", closeRect->transform(), {0.5f, 0.5f}, {140, 140}), "\u2715", 80,
        Color::White());  // a multiplication X
}

void SponsorCard::Update(float secondsLeft) {
  if (Text* t = countdown_.get()) t->SetText(CountdownText(secondsLeft));
  if (Image* p = progress_.get()) p->fillAmount = total_ > 0 ? 1 - secondsLeft / total_ : 1;
}

void SponsorCard::Hide() {
  if (GameObject* r = root_.get()) engine_.Destroy(r);
  root_.reset();
  close_.reset();
  countdown_.reset();
  progress_.reset();
}

}  // namespace engine
