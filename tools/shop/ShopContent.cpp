// Makes the shop's scene data: the item list (Menu/Shop), the result banner (Menu/PaymentResult)
// and the special-offer popup (Menu/SpecialOffer), with every Persian label shaped by the game's
// own shaper and every number in Persian digits. The offer pictures come from the drone models
// (drone_pictures --set offers), the item icons from icons/ (make_icons.sh).
//
//   make_shop_content yaml ASSETS_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/save/SaveManager.h"
#include "game/shop/RewardItem.h"
#include "game/shop/ShopManager.h"
#include "game/text/PersianTextEngine.h"

namespace {

using game::RewardType;
namespace fs = std::filesystem;

// Turns text from logical order into the shaped visual order a label draws. Pieces shaped apart
// and then joined stay in visual order, so the piece put first in the string stands leftmost and
// is read last.
std::string Fa(const std::string& logical) { return game::PersianTextEngine::Fix(logical); }
std::string Digits(int n) { return game::SaveManager::ToPersianNumber(std::to_string(n)); }
// "N word" as a right-to-left reader reads it: the number first (rightmost), then the word.
std::string NumberThenWord(int n, const std::string& word) { return Fa(word) + " " + Digits(n); }
// A YAML double-quoted scalar. Only quotes, backslashes and newlines are changed; the bytes of a
// multi-byte UTF-8 letter are all 0x80 or above, so Persian text passes through as it is. A raw
// line break would be folded into a space on reading, hence the escape.
std::string Q(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Gives the icon's key, which IconPath turns into a file. A reward type without a case here falls
// out of the switch and gets the bundle picture.
const char* IconOf(RewardType t) {
  switch (t) {
    case RewardType::Coins:
      return "coins";
    case RewardType::Diamonds:
      return "diamonds";
    case RewardType::Nitro:
      return "nitro";
    case RewardType::Missiles:
      return "missiles";
    case RewardType::Shield:
      return "shield";
    case RewardType::Energy:
      return "energy";
    case RewardType::Energy3x:
      return "energy3x";
    case RewardType::PremiumMissiles:
      return "premium_missiles";
  }
  return "bundle";
}

// How an amount of a reward reads on its card.
std::string AmountText(RewardType t, int amount) {
  // The counting word depends on the type: nitro is counted in seconds, both energy types in
  // units, the rest in pieces. So 10 nitro reads "10 seconds" and 6 missiles "6 pieces".
  if (t == RewardType::Nitro) return NumberThenWord(amount, "ثانیه");
  if (t == RewardType::Energy || t == RewardType::Energy3x) return NumberThenWord(amount, "واحد");
  return NumberThenWord(amount, "عدد");
}

// One row of the shop. Items() fills it by position, so a field inserted or moved here shifts the
// values there. A non-empty bundle decides the kind: then name and icon are used and type and
// amount are ignored; otherwise title, icon and amount line come from type and amount.
struct Item {
  std::string id;
  std::string name;  // logical order
  RewardType type = RewardType::Coins;
  int amount = 0;
  std::vector<game::RewardItem> bundle;
  std::string icon;  // bundles
  int price = 0;
  bool diamonds = false;
  bool oneTime = false;
};

// The list, top to bottom; the reasoning behind the prices is in the shop's notes.
std::vector<Item> Items() {
  using R = RewardType;
  // Ids have to be unique, since each one also names the card's object and the path to its buy
  // button. Trading back and forth has to lose: the best rate gives 1500 coins for 12 diamonds,
  // 125 coins a diamond, while the cheapest diamond costs 2700 / 15 = 180 coins. Prices that let
  // the first rate pass the second would let a player make currency from nothing.
  return {
      {"starter_pack", "پک شروع", R::Coins, 0, {{R::Nitro, 30}, {R::Shield, 2}}, "bundle", 600, false, true},
      {"energy_5", "", R::Energy, 5, {}, "", 2, true, false},
      {"energy_full", "", R::Energy3x, 10, {}, "", 4, true, false},
      {"nitro_10", "", R::Nitro, 10, {}, "", 150, false, false},
      {"shield_1", "", R::Shield, 1, {}, "", 150, false, false},
      {"missiles_6", "", R::Missiles, 6, {}, "", 200, false, false},
      {"premium_missiles_2", "", R::PremiumMissiles, 2, {}, "", 3, true, false},
      {"pilot_pack",
       "پک خلبان",
       R::Coins,
       0,
       {{R::Missiles, 10}, {R::PremiumMissiles, 2}},
       "bundle",
       5,
       true,
       false},
      {"coins_500", "", R::Coins, 500, {}, "", 5, true, false},
      {"coins_1500", "", R::Coins, 1500, {}, "", 12, true, false},
      {"diamonds_5", "", R::Diamonds, 5, {}, "", 1000, false, false},
      {"diamonds_15", "", R::Diamonds, 15, {}, "", 2700, false, false},
  };
}

const char* kGold = "[0.8, 0.69, 0.48, 1]";
const char* kCyan = "[0.55, 0.85, 1, 1]";
// Prices on the green buy buttons: light enough to read on it (cream for coins, ice for diamonds).
const char* kPriceCoins = "[1, 0.95, 0.82, 1]";
const char* kPriceDiamonds = "[0.85, 0.97, 1, 1]";
const char* kButtonColors =
    "{normalColor: [0.2, 0.42, 0.25, 1], pressedColor: [0.3, 0.55, 0.35, 1], selectedColor: [0.2, 0.42, "
    "0.25, "
    "1], disabledColor: [0.25, 0.25, 0.27, 1]}";

// The button and panel kit (tools/sprites/make_sprites.py): buttons tinted by their colours, with a
// sunk picture while pressed and a flat one while disabled; panels and cards in their own colours.
const char* kKit = "Resources/Menu/Sprites/Kit/";

// Collects a document's text piece by piece. Each method writes its entry at `in` spaces with the
// properties two further in, and nothing checks the nesting: `in` has to match the headings the
// caller streams into o by hand. A component belongs to the heading written last, so the order of
// calls is the structure.
struct Yaml {
  std::ostringstream o;
  // Pairs are given as YAML text. With equal anchors size is the rectangle's own size; with spread
  // anchors it is added to the stretch between them, so "[-20, -20]" over a full stretch means 20
  // less than the parent each way. Without a pivot the line is left out and the loader's default
  // holds.
  void Rect(int in, const char* anchorMin, const char* anchorMax, const char* pos, const char* size,
            const char* pivot = nullptr) {
    const std::string p(static_cast<size_t>(in), ' ');
    o << p << "- type: RectTransform\n"
      << p << "  anchorMin: " << anchorMin << "\n"
      << p << "  anchorMax: " << anchorMax << "\n"
      << p << "  anchoredPosition: " << pos << "\n"
      << p << "  sizeDelta: " << size << "\n";
    if (pivot) o << p << "  pivot: " << pivot << "\n";
  }
  // Overflow lets a long text run past its rectangle instead of wrapping. The Persian texts are in
  // visual order, so a wrapped one would show the end of the sentence above its beginning.
  void Label(int in, const std::string& text, int size, const char* color, const char* align,
             bool bold = true) {
    const std::string p(static_cast<size_t>(in), ' ');
    o << p << "- type: Text\n"
      << p << "  text: " << Q(text) << "\n"
      << p << "  fontSize: " << size << "\n"
      << p << "  color: " << color << "\n"
      << p << "  alignment: " << align << "\n"
      << p << "  horizontalOverflow: Overflow\n";
    if (bold) o << p << "  fontStyle: Bold\n";
  }
  void Image(int in, const char* color, const std::string& sprite = "") {
    const std::string p(static_cast<size_t>(in), ' ');
    o << p << "- type: Image\n" << p << "  color: " << color << "\n";
    if (!sprite.empty()) o << p << "  sprite: " << sprite << "\n";
  }
  // An image on one of the kit's 9-sliced pictures ("ButtonNormal", "Panel", "Card").
  void KitImage(int in, const char* color, const char* picture) {
    const std::string p(static_cast<size_t>(in), ' ');
    o << p << "- type: Image\n"
      << p << "  sprite: " << kKit << picture << ".png\n"
      << p << "  imageType: Sliced\n"
      << p << "  color: " << color << "\n";
  }
  // A button object at indent in (its "- name:" line), an image tinted by colors, with one label
  // filling it.
  void LabelledButton(int in, const char* name, bool active, const char* anchor, const char* pos,
                      const char* size, const char* colors, const std::string& label, int fontSize) {
    const std::string p(static_cast<size_t>(in), ' ');
    o << p << "- name: " << name << "\n";
    if (!active) o << p << "  active: false\n";
    o << p << "  components:\n";
    Rect(in + 4, anchor, anchor, pos, size);
    KitImage(in + 4, "[1, 1, 1, 1]", "ButtonNormal");
    Button(in + 4, colors);
    o << p << "  children:\n" << p << "    - name: Label\n" << p << "      components:\n";
    Rect(in + 8, "[0, 0]", "[1, 1]", "[0, 0]", "[0, 0]");
    Label(in + 8, label, fontSize, "[1, 1, 1, 1]", "MiddleCenter");
  }
  // Writes two components and no picture: callers put a KitImage before it in the same list, which
  // the pressed and disabled sprites stand in for. colors is pasted as a YAML map, so it needs its
  // own braces.
  void Button(int in, const char* colors = kButtonColors) {
    const std::string p(static_cast<size_t>(in), ' ');
    o << p << "- type: Button\n"
      << p << "  transition: ColorTintAndSpriteSwap\n"
      << p << "  spriteState: {pressedSprite: " << kKit << "ButtonPressed.png, disabledSprite: " << kKit
      << "ButtonDisabled.png}\n"
      << p << "  colors: " << colors << "\n"
      << p << "- type: JuicyButton\n";
  }
};

// The game's icon set (tools/sprites/make_sprites.py) where it draws the item; the shop's own
// pictures for what it has no icon of (the bundles, the energy pack, the premium missiles, the
// free diamond's video).
std::string IconPath(const std::string& icon) {
  static const std::pair<const char*, const char*> kSet[] = {{"coins", "Coin"},    {"diamonds", "Diamond"},
                                                             {"nitro", "Nitro"},   {"missiles", "Missile"},
                                                             {"shield", "Shield"}, {"energy", "Energy"}};
  // Keys missing from the set fall through to the shop's folder: "energy" becomes
  // Icons/Energy.png, "energy3x" becomes Shop/energy3x.png. The match is exact, letter case
  // included.
  for (const auto& [shop, set] : kSet)
    if (icon == shop) return std::string("Resources/Menu/Sprites/Icons/") + set + ".png";
  return "Resources/Menu/Sprites/Shop/" + icon + ".png";
}

// Writes one card of the list, laid out for right-to-left reading: picture at the right edge,
// title over amount beside it, buy button at the left. Texts have to arrive already shaped. The
// card's children list is still open at the end, so the caller can add another child at 12 spaces,
// as the free diamond does.
void Card(Yaml& y, const std::string& name, const std::string& icon, const std::string& title,
          const std::string& amountLine, const std::string& priceLine, const char* priceColor,
          const std::string& tag, const std::string& buyLabel, const std::string& extraComponent) {
  auto& o = y.o;
  o << "        - name: " << name << "\n          components:\n";
  y.Rect(12, "[0, 1]", "[1, 1]", "[0, 0]", "[0, 210]");
  y.KitImage(12, "[1, 1, 1, 1]", "Card");
  // Lands in the card's own components list, so it has to be whole lines indented by 12 spaces,
  // the last one ending in a newline.
  o << extraComponent;
  o << "          children:\n";
  o << "            - name: Icon\n              components:\n";
  y.Rect(16, "[1, 0.5]", "[1, 0.5]", "[-110, 0]", "[170, 170]");
  y.Image(16, "[1, 1, 1, 1]", IconPath(icon));
  o << "            - name: Title\n              components:\n";
  y.Rect(16, "[1, 0.5]", "[1, 0.5]", "[-420, 42]", "[400, 76]");
  y.Label(16, title, 50, "[1, 1, 1, 1]", "MiddleRight");
  o << "            - name: Amount\n              components:\n";
  y.Rect(16, "[1, 0.5]", "[1, 0.5]", "[-420, -42]", "[400, 64]");
  y.Label(16, amountLine, 38, kGold, "MiddleRight", false);
  if (!tag.empty()) {
    o << "            - name: Tag\n              components:\n";
    y.Rect(16, "[0.5, 1]", "[0.5, 1]", "[-60, -30]", "[220, 40]");
    y.Label(16, tag, 28, "[1, 0.55, 0.3, 1]", "MiddleCenter");
  }
  // The names Buy and BuyLabel are part of the paths written into the shop's components; renaming
  // one here breaks those references.
  o << "            - name: Buy\n              components:\n";
  y.Rect(16, "[0, 0.5]", "[0, 0.5]", "[170, 0]", "[300, 160]");
  y.KitImage(16, "[1, 1, 1, 1]", "ButtonNormal");
  y.Button(16);
  o << "              children:\n";
  o << "                - name: Price\n                  components:\n";
  y.Rect(20, "[0, 0.5]", "[1, 1]", "[0, -4]", "[0, 0]");
  y.Label(20, priceLine, 42, priceColor, "MiddleCenter");
  o << "                - name: BuyLabel\n                  components:\n";
  y.Rect(20, "[0, 0]", "[1, 0.5]", "[0, 6]", "[0, 0]");
  y.Label(20, buyLabel, 36, "[1, 1, 1, 1]", "MiddleCenter");
}

std::string ShopYaml() {
  Yaml y;
  auto& o = y.o;
  o << "# Made by tools/shop (make_shop_content yaml): edit the tool, not this file.\n"
    << "# The shop's item list: the free diamond, then every item for coins or diamonds. Lives in menu\n"
    << "# panel 0; its scroll view is the shop's list.\n"
    << "name: Shop\ncomponents:\n";
  // Stretched over the parent less 80 in width and 760 in height, and moved down by 40: a 1080 x
  // 1920 parent gives 1000 x 1160.
  y.Rect(2, "[0, 0]", "[1, 1]", "[0, -40]", "[-80, -760]");
  y.KitImage(2, "[1, 1, 1, 1]", "Panel");
  o << "  - type: ScrollRect\n    content: Viewport/Content\n    viewport: Viewport\n"
    << "    horizontal: false\n    vertical: true\n    movementType: Elastic\n";
  o << "children:\n  - name: Viewport\n    components:\n";
  y.Rect(6, "[0, 0]", "[1, 1]", "[0, 0]", "[-20, -20]");
  o << "      - type: RectMask\n    children:\n      - name: Content\n        components:\n";
  // The content starts with no height and is fitted to its cards. Anchors and pivot are at the
  // top, so it grows downwards and the first card keeps its place.
  y.Rect(10, "[0, 1]", "[1, 1]", "[0, 0]", "[0, 0]", "[0.5, 1]");
  o << "          - type: VerticalLayoutGroup\n            padding: [10, 10, 10, 10]\n            spacing: "
       "16\n"
    << "            controlChildWidth: true\n            fitContentSize: true\n        children:\n";

  // The free diamond.
  const std::string base = "Viewport/Content/";
  std::ostringstream ad;
  // Received is both the panel and its close button: the object carries a Button and covers the
  // whole card, so a tap anywhere on it closes it. The paths start from the Shop object.
  ad << "            - type: ShopDiamondAdButton\n"
     << "              adButton: " << base << "FreeDiamond/Buy\n"
     << "              buttonText: " << base << "FreeDiamond/Buy/BuyLabel\n"
     << "              rewardSuccessPanel: " << base << "FreeDiamond/Received\n"
     << "              rewardSuccessCloseButton: " << base << "FreeDiamond/Received\n";
  Card(y, "FreeDiamond", "free_diamond", Fa("الماس رایگان"), Fa("با تماشای یک ویدیو"),
       NumberThenWord(1, "الماس"), kPriceDiamonds, "", Fa("دریافت"), ad.str());
  // The note that a diamond was paid: over the card until tapped.
  o << "            - name: Received\n              active: false\n              components:\n";
  // Still inside the card: Received sits at the depth of Icon and Buy, which works only straight
  // after Card and before the next card begins.
  y.Rect(16, "[0, 0]", "[1, 1]", "[0, 0]", "[0, 0]");
  y.Image(16, "[0.1, 0.35, 0.5, 0.96]");
  o << "                - type: Button\n";
  o << "              children:\n                - name: Text\n                  components:\n";
  y.Rect(20, "[0, 0]", "[1, 1]", "[0, 0]", "[0, 0]");
  y.Label(20, Fa("یک الماس به حساب شما اضافه شد!"), 44, "[1, 1, 1, 1]", "MiddleCenter");

  for (const Item& it : Items()) {
    const bool bundle = !it.bundle.empty();
    std::ostringstream c;
    c << "            - type: ShopItemUI\n"
      << "              productId: " << it.id << "\n";
    // A bundle lists its rewards and gives no single type or amount; the other items do the
    // reverse.
    if (bundle) {
      c << "              isBundle: true\n              bundleRewards:\n";
      for (const auto& r : it.bundle)
        c << "                - {rewardType: " << engine::EnumName(r.rewardType) << ", amount: " << r.amount
          << "}\n";
    } else {
      c << "              rewardType: " << engine::EnumName(it.type) << "\n"
        << "              receiveAmount: " << it.amount << "\n";
    }
    // The buyButton path has to spell the card's name exactly as the Card call below does: "Item_"
    // and the id.
    c << "              price: " << it.price << "\n"
      << "              payWithDiamonds: " << (it.diamonds ? "true" : "false") << "\n"
      << "              isOneTimeOnly: " << (it.oneTime ? "true" : "false") << "\n"
      << "              buyButton: " << base << "Item_" << it.id << "/Buy\n";
    std::string title, amount;
    if (bundle) {
      title = Fa(it.name);
      // Right to left: the first entry stands rightmost.
      for (auto r = it.bundle.rbegin(); r != it.bundle.rend(); ++r) {
        // Walking backwards, starter_pack puts its shields first in the string and its nitro last,
        // so nitro stands rightmost and is read first. The separator goes in only once something
        // precedes it.
        if (!amount.empty()) amount += " + ";
        amount += NumberThenWord(r->amount, game::ShopManager::RewardName(r->rewardType));
      }
    } else {
      title = Fa(game::ShopManager::RewardName(it.type));
      amount = AmountText(it.type, it.amount);
    }
    Card(y, "Item_" + it.id, bundle ? it.icon : IconOf(it.type), title, amount,
         NumberThenWord(it.price, it.diamonds ? "الماس" : "سکه"), it.diamonds ? kPriceDiamonds : kPriceCoins,
         it.oneTime ? Fa("فقط یک بار") : "", Fa("خرید"), c.str());
  }
  return o.str();
}

std::string PaymentResultYaml() {
  Yaml y;
  auto& o = y.o;
  o << "# Made by tools/shop (make_shop_content yaml): edit the tool, not this file.\n"
    << "# The shop's result banner: the message in green or red until the player closes it.\n"
    << "name: PaymentResult\ncomponents:\n";
  y.Rect(2, "[0.5, 1]", "[0.5, 1]", "[0, -420]", "[960, 230]");
  y.KitImage(2, "[1, 1, 1, 0.97]", "Panel");
  o << "children:\n  - name: Text\n    components:\n";
  y.Rect(6, "[0, 0.4]", "[1, 1]", "[0, 0]", "[-40, 0]");
  y.Label(6, "", 50, "[0, 1, 0, 1]", "MiddleCenter");
  // Indent 2 makes Close a sibling of Text, below the message, which takes the upper 60 % of the
  // banner.
  y.LabelledButton(2, "Close", true, "[0.5, 0]", "[0, 55]", "[260, 80]",
                   "{normalColor: [0.25, 0.27, 0.3, 1], pressedColor: [0.36, 0.38, 0.4, 1], "
                   "selectedColor: [0.25, 0.27, 0.3, 1]}",
                   Fa("بستن"), 38);
  return o.str();
}

// One row of availableOffers. name serves twice, as offerName and as the picture's file name under
// Offers/, so renaming an offer means renaming its picture.
struct Offer {
  std::string name;
  std::string droneName;  // logical
  int drone;
  int price;
  int fullPrice;  // the catalogue's price in diamonds, for the discount line
};

// Models 1 to 3; model 0 is the one a fresh save already owns. Each price stays below its full
// price, as the "instead of" line on the button needs: 8 instead of 12 for the first.
std::vector<Offer> Offers() {
  return {{"KamikazeDesert", "صاعقه", 1, 8, 12},
          {"Quadcopter", "سنجاقک", 2, 15, 22},
          {"UCAV", "عقاب", 3, 30, 40}};
}

std::string SpecialOfferYaml() {
  Yaml y;
  auto& o = y.o;
  o << "# Made by tools/shop (make_shop_content yaml): edit the tool, not this file.\n"
    << "# The special offer: a locked drone model for diamonds, once per run of the app.\n"
    << "name: SpecialOffer\ncomponents:\n";
  y.Rect(2, "[0, 0]", "[1, 1]", "[0, 0]", "[0, 0]");
  // Every object path here starts at SpecialOffer itself and has to match the names of the
  // children written further down.
  o << "  - type: SpecialOfferManager\n"
    << "    offerPanel: OfferPanel\n    droneDisplayImage: OfferPanel/Box/Drone\n"
    << "    titleText: OfferPanel/Box/Title\n    BTNBuyText: OfferPanel/Box/Buy/BuyText\n"
    << "    BtnTextX: OfferPanel/Box/Buy/DiscountText\n    timerText: OfferPanel/Box/Timer\n"
    << "    panelAnimator: OfferPanel/Box\n    buyButton: OfferPanel/Box/Buy\n"
    << "    closeButton: OfferPanel/Box/Close\n    availableOffers:\n";
  for (const Offer& f : Offers()) {
    // The button lines are joined from shaped pieces by hand, leftmost first: "diamonds", 8, "buy
    // with" is read from the right as "buy with 8 diamonds", and 12, "instead of" as "instead of
    // 12".
    o << "      - offerName: " << f.name << "\n"
      << "        offerTitle: " << Q(Fa("پیشنهاد ویژه: پهپاد " + f.droneName)) << "\n"
      << "        BtnText: " << Q(Fa("الماس") + " " + Digits(f.price) + " " + Fa("خرید با")) << "\n"
      << "        BtnTextTakhfifX: " << Q(Digits(f.fullPrice) + " " + Fa("به جای")) << "\n"
      << "        droneSprite: Resources/Menu/Sprites/Offers/" << f.name << ".png\n"
      << "        droneIndex: " << f.drone << "\n        diamondPrice: " << f.price << "\n";
  }
  o << "children:\n  - name: OfferPanel\n    components:\n";
  y.Rect(6, "[0, 0]", "[1, 1]", "[0, 0]", "[0, 0]");
  y.Image(6, "[0, 0, 0, 0.7]");
  o << "    children:\n      - name: Box\n        components:\n";
  y.Rect(10, "[0.5, 0.5]", "[0.5, 0.5]", "[0, -40]", "[940, 1260]");
  y.KitImage(10, "[1, 1, 1, 1]", "Panel");
  // The clips sit on the box, so the dark backdrop has no part in them. Show grows the box from
  // 0.6 to full size in 0.35 s and has it opaque after 0.25 s; Hide takes 0.45 s for both. The
  // alpha keys are triples with the opacity in the first number.
  o << "          - type: UiAnimator\n            clips:\n"
    << "              - name: Show\n                ease: EaseOutCubic\n"
    << "                scale: [{time: 0, value: [0.6, 0.6, 1]}, {time: 0.35, value: [1, 1, 1]}]\n"
    << "                alpha: [{time: 0, value: [0, 0, 0]}, {time: 0.25, value: [1, 0, 0]}]\n"
    << "              - name: Hide\n                ease: EaseOutCubic\n"
    << "                scale: [{time: 0, value: [1, 1, 1]}, {time: 0.45, value: [0.7, 0.7, 1]}]\n"
    << "                alpha: [{time: 0, value: [1, 0, 0]}, {time: 0.45, value: [0, 0, 0]}]\n";
  o << "        children:\n";
  o << "          - name: Title\n            components:\n";
  y.Rect(14, "[0.5, 1]", "[0.5, 1]", "[0, -170]", "[880, 100]");
  y.Label(14, "", 56, kGold, "MiddleCenter");
  o << "          - name: Drone\n            components:\n";
  y.Rect(14, "[0.5, 1]", "[0.5, 1]", "[0, -520]", "[840, 540]");
  y.Image(14, "[1, 1, 1, 1]");
  // Continues the Image entry just written, whose properties sit at 16 spaces, so it has to follow
  // that call directly.
  o << "                preserveAspect: true\n";
  o << "          - name: TimerCaption\n            components:\n";
  y.Rect(14, "[0.5, 0]", "[0.5, 0]", "[0, 380]", "[880, 60]");
  y.Label(14, Fa("زمان باقی مانده تا پایان پیشنهاد"), 36, "[0.85, 0.85, 0.85, 1]", "MiddleCenter", false);
  o << "          - name: Timer\n            components:\n";
  y.Rect(14, "[0.5, 0]", "[0.5, 0]", "[0, 315]", "[500, 70]");
  y.Label(14, "", 56, "[1, 0.4, 0.3, 1]", "MiddleCenter");
  o << "          - name: Buy\n            components:\n";
  y.Rect(14, "[0.5, 0]", "[0.5, 0]", "[0, 170]", "[620, 170]");
  y.KitImage(14, "[1, 1, 1, 1]", "ButtonNormal");
  y.Button(14,
           "{normalColor: [0.15, 0.45, 0.6, 1], pressedColor: [0.25, 0.55, 0.7, 1], "
           "selectedColor: [0.15, 0.45, 0.6, 1], disabledColor: [0.25, 0.25, 0.27, 1]}");
  o << "            children:\n              - name: BuyText\n                components:\n";
  y.Rect(18, "[0, 0.42]", "[1, 1]", "[0, 0]", "[0, 0]");
  y.Label(18, "", 48, "[1, 1, 1, 1]", "MiddleCenter");
  o << "              - name: DiscountText\n                components:\n";
  y.Rect(18, "[0, 0]", "[1, 0.42]", "[0, 4]", "[0, 0]");
  y.Label(18, "", 34, "[1, 0.75, 0.6, 1]", "MiddleCenter", false);
  // Written inactive, so it stays hidden until something activates it. Indent 10 makes it a child
  // of the box, beside Buy, as the closeButton path expects.
  y.LabelledButton(10, "Close", false, "[1, 1]", "[-70, -70]", "[100, 100]",
                   "{normalColor: [0.35, 0.15, 0.15, 1], pressedColor: [0.5, 0.2, 0.2, 1], "
                   "selectedColor: [0.35, 0.15, 0.15, 1]}",
                   "X", 56);
  return o.str();
}

// Replaces the whole file; binary mode keeps the newlines as they are on every platform. A missing
// folder is not created: the open fails, which leaves the stream in a failed state, and the test
// below reports it.
bool WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) {
    std::fprintf(stderr, "make_shop_content: cannot write %s\n", file.string().c_str());
    return false;
  }
  std::printf("wrote %s\n", file.string().c_str());
  return true;
}

int MakeYaml(const fs::path& assets) {
  const fs::path menu = assets / "Resources" / "Menu";
  // The first failed write stops the chain: files before it are already replaced, those after it
  // keep their old content.
  return WriteFile(menu / "Shop.yaml", ShopYaml()) &&
                 WriteFile(menu / "PaymentResult.yaml", PaymentResultYaml()) &&
                 WriteFile(menu / "SpecialOffer.yaml", SpecialOfferYaml())
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 means a wrong call, 1 a file that could not be written.
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_shop_content yaml ASSETS_DIR\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "yaml") return MakeYaml(argv[2]);
  std::fprintf(stderr, "make_shop_content: unknown mode '%s'\n", mode.c_str());
  return 2;
}
