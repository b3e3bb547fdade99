/*
 * Builds a full-screen ad card out of ordinary UI objects and keeps its countdown and progress bar
 * in step with the time left. Show creates the whole tree under one root object and keeps handles
 * to the parts that change; Update writes to those handles, and Hide destroys the root and empties
 * them. The close button only tells the ad service, and pictures that cannot be loaded leave flat
 * colours in their place.
 */
#include "engine/ui/SponsorCard.h"

#include <cmath>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr int kSortingOrder = 10000;  // above every game canvas

// Place is left at its default centred pivot, so position is where the child's centre lies
// relative to the anchor point of the parent.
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

// Rounds up, so 4.2 gives 5, written as U+06F5 in the two UTF-8 bytes DB B5. Taking off 1e-4 first
// keeps a rounding error such as 5.00005 from showing 6. Zero and negative times give 0, so the
// loop meets digits only, never a minus sign.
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
  // A second Show replaces the card on screen; without this the old root would lose its handle and
  // stay up.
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
  shade->gameObject().AddComponent<Image>()->color = Color(0.03f, 0.04f, 0.07f, 0.96f);

  RectTransform* panel = Child(engine_, "Panel", shade->transform(), {0.5f, 0.5f}, {860, 1200});
  Picture(*panel, "Frame.png", Color(0.13f, 0.16f, 0.22f, 1), true);
  // Anchored to the panel's top edge with its centre 110 units below it: being 110 high, the title
  // spans 55 to 165 units down.
  Label(Child(engine_, "Title", panel->transform(), {0.5f, 1}, {760, 110}, {0, -110}), kTitle, 64,
        Color(0.96f, 0.8f, 0.42f, 1));
  RectTransform* emblem = Child(engine_, "Emblem", panel->transform(), {0.5f, 0.5f}, {480, 480}, {0, 90});
  Picture(*emblem, "Ring.png", Color(0.95f, 0.71f, 0.16f, 1), false);
  countdown_ = Label(Child(engine_, "Countdown", emblem->transform(), {0.5f, 0.5f}, {480, 480}),
                     CountdownText(seconds), 220, Color::White());
  Label(Child(engine_, "Note", panel->transform(), {0.5f, 0}, {760, 80}, {0, 300}), kNote, 40,
        Color(0.78f, 0.84f, 0.95f, 1));

  RectTransform* track = Child(engine_, "Track", panel->transform(), {0.5f, 0}, {700, 44}, {0, 190});
  Picture(*track, "Track.png", Color(0.25f, 0.28f, 0.35f, 1), true);
  RectTransform* bar = Child(engine_, "Bar", track->transform(), {0.5f, 0.5f}, {0, 0});
  bar->Stretch();
  // Built here and not through Picture, which does not hand back the image that progress_ has to
  // hold.
  auto* fill = bar->gameObject().AddComponent<Image>();
  fill->color = Color(0.3f, 0.8f, 0.45f, 1);
  if (auto sprite = Sprite("Fill.png")) {
    fill->SetSprite(sprite);
    fill->color = Color::White();
  }
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0;
  progress_ = fill;

  // The skip: closing before the countdown ends forfeits the reward.
  RectTransform* closeRect = Child(engine_, "Close", shade->transform(), {1, 1}, {140, 140}, {-110, -110});
  const bool drawn = Picture(*closeRect, "Close.png", Color(0.3f, 0.32f, 0.38f, 1), false);
  auto* button = closeRect->gameObject().AddComponent<Button>();
  // The listener captures the service and not the card, so the service must outlive the button.
  AdService* service = &service_;
  button->onClick.AddListener([service] { service->Close(); });
  close_ = button;
  // Without its picture the button is a bare square, so a text cross marks it.
  if (!drawn)
    Label(Child(engine_, "Cross", closeRect->transform(), {0.5f, 0.5f}, {140, 140}), "\u2715", 80,
          Color::White());  // a multiplication X
}

// Returns null when the path does not resolve, the file does not exist or no sprite loader is
// registered. The error_code form of exists reports a failed lookup as false instead of throwing.
// Inside this class the plain name Sprite means this method, hence engine::Sprite for the type.
std::shared_ptr<Sprite> SponsorCard::Sprite(const char* file) const {
  const std::string path = std::string(kPictures) + file;
  Assets& assets = engine_.assets();
  std::error_code ec;
  const std::filesystem::path found = assets.Resolve(path);
  if (found.empty() || !std::filesystem::exists(found, ec) || !assets.HasLoader<engine::Sprite>())
    return nullptr;
  return assets.Load<engine::Sprite>(path);
}

bool SponsorCard::Picture(RectTransform& rect, const char* file, Color fallback, bool sliced) const {
  auto* image = rect.gameObject().AddComponent<Image>();
  // Set before the lookup so that it stays when there is no picture; a found picture gets white
  // instead, because the image's colour would tint it.
  image->color = fallback;
  auto sprite = Sprite(file);
  if (!sprite) return false;
  image->SetSprite(sprite);
  image->color = Color::White();
  if (sliced) image->type = ImageType::Sliced;
  return true;
}

// The handles are empty before Show and after Hide, and the call then does nothing. With 30 s in
// total and 7.5 s left the bar stands at 0.75; a total of zero shows it full.
void SponsorCard::Update(float secondsLeft) {
  if (Text* t = countdown_.get()) t->SetText(CountdownText(secondsLeft));
  if (Image* p = progress_.get()) p->fillAmount = total_ > 0 ? 1 - secondsLeft / total_ : 1;
}

// Can be called with no card up. The handles are emptied along with the root, so the accessors
// return null from here on.
void SponsorCard::Hide() {
  if (GameObject* r = root_.get()) engine_.Destroy(r);
  root_.reset();
  close_.reset();
  countdown_.reset();
  progress_.reset();
}

}  // namespace engine
