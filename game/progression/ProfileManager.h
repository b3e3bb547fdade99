#pragma once
// The commander's profile: the name the player types (Persian letters and white space only), the
// rank title and the missions won. The input field holds the name in logical order and draws
// nothing itself; the player reads the shaped copy in visibleTypedText, which also carries the
// caret at the mirrored place, since the shaped copy runs in visual order. Opening the profile
// closes the settings panel.
#include <string>
#include <string_view>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class JsonWriter;
class Text;
}  // namespace engine

namespace game {

class ProfileManager : public engine::Component {
 public:
  static constexpr const char* kSection = "Profile";
  static constexpr const char* kNameKey = "CommanderName";
  // "ﻩﺪﻧﺎﻣﺮﻓ" (commander), stored shaped: the name shown while none is saved.
  static constexpr const char* kDefaultName = "\uFEE9\uFEAA\uFEE7\uFE8E\uFEE3\uFEAE\uFED3";

  // ---- scene data -----------------------------------------------------------------------------
  engine::Ref<engine::InputField> nameInputField;
  engine::Ref<engine::Text> visibleTypedText;
  engine::Ref<engine::Text> displayNameText;
  engine::Ref<engine::Text> rankTitleText;
  engine::Ref<engine::Text> missionsCountText;
  // The panel OpenProfile shows; optional.
  engine::Ref<engine::GameObject> profilePanel;
  // The name elsewhere on screen (the menu's profile chip), kept equal to displayNameText; optional.
  engine::Ref<engine::Text> chipNameText;
  // Bound when the component is created; each optional.
  engine::Ref<engine::Button> saveButton;
  engine::Ref<engine::Button> openButton;
  engine::Ref<engine::Button> closeButton;

  static void Reflect(engine::TypeBuilder<ProfileManager>& t);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  void LoadProfile();
  void ValidatePersianInput(const std::string& input);
  void SaveName();
  void OpenProfile();
  void CloseProfile();
  bool IsOpen() const;

  // What the name field keeps of a text: the letters from U+0622 to U+06CC and white space, in
  // their order; everything else goes (Latin letters, every digit: ASCII, the Arabic-Indic ones
  // U+0660 to U+0669 inside that block, and the Persian ones; the zero-width non-joiner,
  // punctuation, malformed bytes).
  static std::string PersianLettersOnly(std::string_view input);
  // White space as the name filter counts it: tab to carriage return, space, U+0085 and the
  // Unicode space, line and paragraph separators.
  static bool IsWhiteSpace(char32_t c);

 private:
  void ShowName(const std::string& shaped);
  void ShowCaret();
  void WriteState(engine::JsonWriter& w) const;

  bool wired_ = false;
  // The field's caret colour, taken over by the shaped copy.
  engine::Color caretColor_{0.2f, 0.2f, 0.2f, 1};
  int shownCaret_ = -2;  // caret index last drawn on visibleTypedText; -2: none yet
};

}  // namespace game
