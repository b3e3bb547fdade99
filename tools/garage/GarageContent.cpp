// Makes the garage panel's scene data (Menu/Garage): the model's name, flag and description, the
// browse arrows, the price with the buy / choose / chosen buttons, the upgrade panel (three bars
// and price buttons) and the part customisation panel (category buttons, part arrows, price and
// buy / equip buttons), every Persian label shaped by the game's own shaper. The flags come from
// flags/ (make_flags.sh), the hangar and the part models are written by make_garage_models.py.
//
//   make_garage_content ASSETS_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/text/PersianTextEngine.h"

namespace {

namespace fs = std::filesystem;

std::string Fa(const std::string& logical) { return game::PersianTextEngine::Fix(logical); }
std::string Q(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

const char* kGold = "[0.8, 0.69, 0.48, 1]";
const char* kWhite = "[1, 1, 1, 1]";
const char* kCard = "[1, 1, 1, 0.9]";  // the kit's card, a little of the hangar showing through
const char* kKit = "Resources/Menu/Sprites/Kit/";
const char* kGreen =
    "{normalColor: [0.2, 0.42, 0.25, 1], pressedColor: [0.3, 0.55, 0.35, 1], selectedColor: [0.2, 0.42, "
    "0.25, 1], "
    "disabledColor: [0.25, 0.25, 0.27, 1]}";
const char* kGrey =
    "{normalColor: [0.22, 0.24, 0.26, 1], pressedColor: [0.36, 0.38, 0.4, 1], selectedColor: [0.22, 0.24, "
    "0.26, 1], "
    "disabledColor: [0.16, 0.17, 0.18, 1]}";
const char* kGoldButton =
    "{normalColor: [0.55, 0.45, 0.25, 1], pressedColor: [0.7, 0.58, 0.34, 1], selectedColor: [0.55, 0.45, "
    "0.25, 1], "
    "disabledColor: [0.3, 0.28, 0.22, 1]}";

// Writes one object per call, children nested by indentation.
struct Yaml {
  std::ostringstream o;
  int depth = 0;
  std::string Pad(int extra = 0) const { return std::string(static_cast<size_t>(depth * 4 + extra), ' '); }
  void Begin(const std::string& name, bool active = true) {
    o << Pad() << "- name: " << name << "\n";
    if (!active) o << Pad() << "  active: false\n";
    o << Pad() << "  components:\n";
  }
  void Rect(const char* anchor, const std::string& pos, const std::string& size,
            const char* anchorMax = nullptr) {
    o << Pad(4) << "- type: RectTransform\n"
      << Pad(4) << "  anchorMin: " << anchor << "\n"
      << Pad(4) << "  anchorMax: " << (anchorMax ? anchorMax : anchor) << "\n"
      << Pad(4) << "  anchoredPosition: " << pos << "\n"
      << Pad(4) << "  sizeDelta: " << size << "\n";
  }
  void Image(const char* color, const std::string& sprite = "") {
    o << Pad(4) << "- type: Image\n" << Pad(4) << "  color: " << color << "\n";
    if (!sprite.empty()) o << Pad(4) << "  sprite: " << sprite << "\n";
  }
  // An image on one of the kit's 9-sliced pictures (tools/sprites/make_sprites.py): "ButtonNormal"
  // tinted by its button's colours, "Card" and "Panel" in their own.
  void KitImage(const char* picture, const char* color = kWhite) {
    o << Pad(4) << "- type: Image\n"
      << Pad(4) << "  sprite: " << kKit << picture << ".png\n"
      << Pad(4) << "  imageType: Sliced\n"
      << Pad(4) << "  color: " << color << "\n";
  }
  void Label(const std::string& text, int size, const char* color, const char* align, bool fit = false) {
    o << Pad(4) << "- type: Text\n"
      << Pad(4) << "  text: " << Q(text) << "\n"
      << Pad(4) << "  fontSize: " << size << "\n"
      << Pad(4) << "  color: " << color << "\n"
      << Pad(4) << "  alignment: " << align << "\n"
      << Pad(4) << "  fontStyle: Bold\n";
    if (fit)
      o << Pad(4) << "  bestFit: true\n"
        << Pad(4) << "  bestFitMinSize: 20\n"
        << Pad(4) << "  bestFitMaxSize: " << size << "\n";
    else
      o << Pad(4) << "  horizontalOverflow: Overflow\n";
  }
  void Button(const char* colors) {
    o << Pad(4) << "- type: Button\n"
      << Pad(4) << "  transition: ColorTintAndSpriteSwap\n"
      << Pad(4) << "  spriteState: {pressedSprite: " << kKit << "ButtonPressed.png, disabledSprite: " << kKit
      << "ButtonDisabled.png}\n"
      << Pad(4) << "  colors: " << colors << "\n"
      << Pad(4) << "- type: JuicyButton\n";
  }
  void Raw(const std::string& lines) { o << lines; }
  void Children() {
    o << Pad() << "  children:\n";
    ++depth;
  }
  void End() { --depth; }
  // A label filling its parent.
  void FillLabel(const std::string& name, const std::string& text, int size, const char* color = kWhite) {
    Begin(name);
    Rect("[0, 0]", "[0, 0]", "[0, 0]", "[1, 1]");
    Label(text, size, color, "MiddleCenter", true);
  }
  void LabelledButton(const std::string& name, const char* anchor, const std::string& pos,
                      const std::string& size, const char* colors, const std::string& label, int fontSize,
                      bool active = true) {
    Begin(name, active);
    Rect(anchor, pos, size);
    KitImage("ButtonNormal");
    Button(colors);
    Children();
    FillLabel("Label", label, fontSize);
    End();
  }
};

struct Category {
  const char* id;
  const char* persian;  // logical order: the manager shapes it
};
constexpr Category kCategories[] = {
    {"Body", "بدنه"},          {"Engine", "موتور"},          {"Head", "دماغه"},
    {"Proppler", "ملخ"},       {"Wing-Middle", "بال میانی"}, {"Wings", "بال‌ها"},
    {"Flaps", "فلپ‌ها"}};

// One upgrade row: name, bar, price button with its price label.
void UpgradeRow(Yaml& y, const std::string& name, const std::string& title, int top) {
  y.Begin(name);
  y.Rect("[0.5, 1]", "[0, " + std::to_string(top) + "]", "[1000, 124]");
  y.Children();
  y.Begin("Title");
  y.Rect("[1, 0.5]", "[-110, 0]", "[200, 90]");
  y.Label(Fa(title), 44, kWhite, "MiddleRight");
  // The level's pips over the bar, lit from the right like the bar, and the next level's gain.
  y.Begin("Pips");
  y.Rect("[0.5, 0.5]", "[70, 24]", "[420, 40]");
  y.Children();
  for (int level = 1; level <= 6; ++level) {
    y.Begin("Pip" + std::to_string(level));
    y.Rect("[1, 0.5]", "[" + std::to_string(-20 - (level - 1) * 50) + ", 0]", "[40, 40]");
    y.Image(kWhite, std::string(kKit) + "PipUnlit.png");
  }
  y.End();
  y.Begin("Next");
  y.Rect("[0.5, 0.5]", "[-80, 24]", "[130, 44]");
  y.Label("", 28, "[0.6, 1, 0.6, 1]", "MiddleLeft", true);
  y.Begin("Bar");
  y.Rect("[0.5, 0.5]", "[70, -24]", "[420, 28]");
  y.Image("[0.03, 0.04, 0.05, 1]");
  y.Raw(y.Pad(4) + "- type: Slider\n" + y.Pad(4) + "  interactable: false\n" + y.Pad(4) +
        "  direction: RightToLeft\n" + y.Pad(4) + "  fillRect: UpgradesPanel/Controls/" + name +
        "/Bar/Fill\n");
  y.Children();
  y.Begin("Fill");
  y.Rect("[0, 0]", "[0, 0]", "[0, 0]", "[1, 1]");
  y.Image("[0.95, 0.62, 0.15, 1]");
  y.End();
  y.Begin("PriceButton");
  y.Rect("[0, 0.5]", "[165, 0]", "[300, 100]");
  y.KitImage("ButtonNormal");
  y.Button(kGrey);
  y.Children();
  y.FillLabel("Price", "", 40);
  y.End();
  y.End();
}

std::string MakeGarage() {
  Yaml y;
  auto& o = y.o;
  o << "# The garage panel (menu panel 1): written by tools/garage/make_garage_content; do not edit by "
       "hand.\n"
       "# The middle of the panel is open: the hangar with the model on display shows through it.\n"
       "name: Garage\n"
       "components:\n"
       "  - type: RectTransform\n"
       "    anchorMin: [0, 0]\n    anchorMax: [1, 1]\n    anchoredPosition: [0, 0]\n    sizeDelta: [0, 0]\n"
       "  - type: GarageManager\n"
       "    nameText: Info/NameText\n    descText: Info/DescText\n    flagImage: Info/Flag\n"
       "    priceText: Purchase/PriceText\n    buyButtonObj: Purchase/BuyButton\n"
       "    selectButtonObj: Purchase/SelectButton\n    selectedButtonObj: Purchase/SelectedBadge\n"
       "    openCustomizationButton: Purchase/CustomizeButton\n"
       "    closeCustomizationButton: CustomizationPanel/BackButton\n"
       "    upgradesCanvasGroup: UpgradesPanel/Controls\n"
       "    nextButton: NextArrow/Button\n    prevButton: PrevArrow/Button\n"
       "    nextButtonParent: NextArrow\n    prevButtonParent: PrevArrow\n"
       "    upgradesPanel: UpgradesPanel\n    customizationPanel: CustomizationPanel\n"
       "    nextShownX: -90\n    prevShownX: 90\n"
       "children:\n";
  // Name, flag and description.
  y.Begin("Info");
  y.Rect("[0.5, 1]", "[0, -560]", "[1000, 150]");
  y.KitImage("Card", kCard);
  y.Children();
  y.Begin("Flag");
  y.Rect("[0, 0.5]", "[100, 0]", "[150, 100]");
  y.Image(kWhite);
  y.Raw(y.Pad(4) + "  preserveAspect: true\n");
  y.Begin("NameText");
  y.Rect("[1, 1]", "[-400, -42]", "[760, 84]");
  y.Label("", 56, kGold, "MiddleRight");
  y.Begin("DescText");
  y.Rect("[1, 0]", "[-400, 38]", "[760, 76]");
  y.Label("", 30, "[0.85, 0.85, 0.85, 1]", "MiddleCenter", true);
  // The description is stored in visual order: wrapped lines are stacked so they read from the top.
  y.Raw(y.Pad(4) + "  rightToLeftLines: true\n");
  y.End();
  // The open middle between the name, the arrows and the price: the hangar fits the model on
  // display inside it.
  y.Begin("ModelFrame");
  y.Rect("[0.5, 1]", "[0, -885]", "[740, 480]");
  // The browse arrows, in containers that slide off the sides.
  for (const auto& [name, anchor, x, glyph] : {std::tuple{"PrevArrow", "[0, 1]", "-300", "\u25C0"},
                                               std::tuple{"NextArrow", "[1, 1]", "300", "\u25B6"}}) {
    y.Begin(name);
    y.Rect(anchor, std::string("[") + x + ", -900]", "[140, 160]");
    y.Children();
    y.LabelledButton("Button", "[0.5, 0.5]", "[0, 0]", "[140, 160]", kGrey, glyph, 64);
    y.End();
  }
  // Price and the buy / choose / chosen state; the customisation entry for the model flown.
  y.Begin("Purchase");
  y.Rect("[0.5, 1]", "[0, -1195]", "[1000, 120]");
  y.KitImage("Card", kCard);
  y.Children();
  y.Begin("PriceText");
  y.Rect("[0, 0.5]", "[250, 0]", "[440, 100]");
  y.Label("", 52, kWhite, "MiddleCenter");
  y.LabelledButton("CustomizeButton", "[0, 0.5]", "[250, 0]", "[440, 100]", kGoldButton, Fa("سفارشی سازی"),
                   44);
  y.LabelledButton("BuyButton", "[1, 0.5]", "[-250, 0]", "[440, 100]", kGreen, Fa("خرید"), 48);
  y.LabelledButton("SelectButton", "[1, 0.5]", "[-250, 0]", "[440, 100]", kGreen, Fa("انتخاب"), 48);
  y.Begin("SelectedBadge");
  y.Rect("[1, 0.5]", "[-250, 0]", "[440, 100]");
  y.Image("[0.16, 0.3, 0.2, 1]");
  y.Children();
  y.FillLabel("Label", Fa("انتخاب شده"), 46, "[0.6, 1, 0.6, 1]");
  y.End();
  y.End();
  // The upgrade panel.
  y.Begin("UpgradesPanel");
  y.Rect("[0, 0]", "[0, 0]", "[0, 0]", "[1, 1]");
  o << y.Pad(4) << "- type: UpgradeManager\n";
  for (const auto& [field, path] : {std::pair{"speedSlider", "Engine/Bar"},
                                    {"fuelSlider", "Battery/Bar"},
                                    {"armorSlider", "Armor/Bar"},
                                    {"enginePriceText", "Engine/PriceButton/Price"},
                                    {"fuelPriceText", "Battery/PriceButton/Price"},
                                    {"armorPriceText", "Armor/PriceButton/Price"},
                                    {"engineBtn", "Engine/PriceButton"},
                                    {"fuelBtn", "Battery/PriceButton"},
                                    {"armorBtn", "Armor/PriceButton"},
                                    {"enginePips", "Engine/Pips"},
                                    {"fuelPips", "Battery/Pips"},
                                    {"armorPips", "Armor/Pips"},
                                    {"engineNextText", "Engine/Next"},
                                    {"fuelNextText", "Battery/Next"},
                                    {"armorNextText", "Armor/Next"}})
    o << y.Pad(4) << "  " << field << ": UpgradesPanel/Controls/" << path << "\n";
  o << y.Pad(4) << "  pipLitSprite: " << kKit << "PipLit.png\n"
    << y.Pad(4) << "  pipUnlitSprite: " << kKit << "PipUnlit.png\n";
  y.Children();
  y.Begin("Controls");
  y.Rect("[0.5, 1]", "[0, -1482]", "[1000, 430]");
  y.KitImage("Card", kCard);
  o << y.Pad(4) << "- type: CanvasGroup\n";
  y.Children();
  UpgradeRow(y, "Engine", "موتور", -75);
  UpgradeRow(y, "Battery", "باتری", -215);
  UpgradeRow(y, "Armor", "زره", -355);
  y.End();
  y.End();
  // The part customisation panel.
  y.Begin("CustomizationPanel", false);
  y.Rect("[0.5, 1]", "[0, -1482]", "[1000, 430]");
  y.KitImage("Card", kCard);
  o << y.Pad(4) << "- type: CustomizationManager\n" << y.Pad(4) << "  categoryButtons:\n";
  for (int i = 0; i < 7; ++i)
    o << y.Pad(4) << "    - {categoryID: " << kCategories[i].id
      << ", categoryPersian: " << Q(kCategories[i].persian) << ", buttonObj: CustomizationPanel/Row"
      << (i < 4 ? 1 : 2) << "/" << kCategories[i].id << "}\n";
  o << y.Pad(4) << "  partCategoryText: CustomizationPanel/CategoryTitle\n"
    << y.Pad(4) << "  partNameText: CustomizationPanel/PartNameText\n"
    << y.Pad(4) << "  partPriceText: CustomizationPanel/PartPriceText\n"
    << y.Pad(4) << "  buyButton: CustomizationPanel/BuyPartButton\n"
    << y.Pad(4) << "  equipButton: CustomizationPanel/EquipButton\n"
    << y.Pad(4) << "  equipButtonText: CustomizationPanel/EquipButton/Label\n"
    << y.Pad(4) << "  leftModelBtnRect: CustomizationPanel/LeftPartArrow\n"
    << y.Pad(4) << "  rightModelBtnRect: CustomizationPanel/RightPartArrow\n"
    << y.Pad(4) << "  leftHiddenX: -300\n"
    << y.Pad(4) << "  leftVisibleX: 80\n"
    << y.Pad(4) << "  rightHiddenX: 300\n"
    << y.Pad(4) << "  rightVisibleX: -80\n"
    << y.Pad(4) << "  chosenCategoryColors: " << kGoldButton << "\n";
  y.Children();
  y.Begin("CategoryTitle");
  y.Rect("[1, 1]", "[-330, -45]", "[620, 70]");
  y.Label("", 42, kGold, "MiddleRight", true);
  y.LabelledButton("BackButton", "[0, 1]", "[130, -45]", "[220, 76]", kGrey, Fa("بازگشت"), 38);
  for (int row = 1; row <= 2; ++row) {
    y.Begin("Row" + std::to_string(row));
    y.Rect("[0.5, 1]", row == 1 ? "[0, -125]" : "[0, -210]", "[980, 80]");
    o << y.Pad(4) << "- type: HorizontalLayoutGroup\n"
      << y.Pad(4) << "  spacing: 12\n"
      << y.Pad(4) << "  childAlignment: MiddleCenter\n"
      << y.Pad(4) << "  reverseArrangement: true\n";
    y.Children();
    for (int i = row == 1 ? 0 : 4; i < (row == 1 ? 4 : 7); ++i)
      y.LabelledButton(kCategories[i].id, "[0, 0]", "[0, 0]", "[230, 76]", kGrey, Fa(kCategories[i].persian),
                       36);
    y.End();
  }
  for (const auto& [name, anchor, x, glyph] : {std::tuple{"LeftPartArrow", "[0, 1]", "-300", "\u25C0"},
                                               std::tuple{"RightPartArrow", "[1, 1]", "300", "\u25B6"}}) {
    y.LabelledButton(name, anchor, std::string("[") + x + ", -295]", "[120, 90]", kGrey, glyph, 50);
  }
  y.Begin("PartNameText");
  y.Rect("[0.5, 1]", "[160, -295]", "[300, 80]");
  y.Label("", 44, kWhite, "MiddleCenter");
  y.Begin("PartPriceText");
  y.Rect("[0.5, 1]", "[-160, -295]", "[300, 80]");
  y.Label("", 42, kWhite, "MiddleCenter");
  y.LabelledButton("BuyPartButton", "[0.5, 0]", "[0, 42]", "[420, 76]", kGreen, Fa("خرید"), 42, false);
  y.LabelledButton("EquipButton", "[0.5, 0]", "[0, 42]", "[420, 76]", kGreen, "", 42, false);
  y.End();
  return o.str();
}

int Write(const fs::path& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  if (!f) {
    std::fprintf(stderr, "make_garage_content: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s\n", path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_garage_content ASSETS_DIR\n");
    return 2;
  }
  return Write(fs::path(argv[1]) / "Resources/Menu/Garage.yaml", MakeGarage());
}
