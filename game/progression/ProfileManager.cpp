/*
 * Runs the typed name through a letter filter, shows a shaped copy of it during typing and hands
 * the plain text to the save manager when it is saved. Start hooks the field's change and submit
 * events once; a change goes to ValidatePersianInput, which either rewrites the field or refreshes
 * the shaped copy. LoadProfile fills the name, rank title and mission count from the save, both
 * when the profile is opened and when the component is enabled again. Update follows the caret
 * each frame, and shownCaret_ keeps it from redrawing an unchanged one.
 */
#include "game/progression/ProfileManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/menus/SettingsManager.h"
#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"
#include "game/text/Utf8.h"

namespace game {

void ProfileManager::Reflect(engine::TypeBuilder<ProfileManager>& t) {
  t.Field("nameInputField", &ProfileManager::nameInputField)
      .Field("visibleTypedText", &ProfileManager::visibleTypedText)
      .Field("displayNameText", &ProfileManager::displayNameText)
      .Field("rankTitleText", &ProfileManager::rankTitleText)
      .Field("missionsCountText", &ProfileManager::missionsCountText)
      .Field("profilePanel", &ProfileManager::profilePanel)
      .Field("chipNameText", &ProfileManager::chipNameText)
      .Field("saveButton", &ProfileManager::saveButton)
      .Field("openButton", &ProfileManager::openButton)
      .Field("closeButton", &ProfileManager::closeButton);
}

bool ProfileManager::IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Kept characters are copied as their original bytes, not encoded again, so the result is as long
// as the input exactly when nothing was dropped. ValidatePersianInput relies on this to detect a
// change by size alone: four Persian letters and the digit 1 are 9 bytes in and 8 out.
std::string ProfileManager::PersianLettersOnly(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  size_t pos = 0;
  while (pos < input.size()) {
    const size_t start = pos;
    const char32_t c = utf8::Decode(input, pos);
    // These digits lie inside the accepted letter range and need their own exclusion; the Persian
    // digits start at U+06F0, above its end.
    const bool arabicIndicDigit = c >= 0x0660 && c <= 0x0669;
    if ((c >= 0x0622 && c <= 0x06CC && !arabicIndicDigit) || IsWhiteSpace(c))
      out.append(input.substr(start, pos - start));
  }
  return out;
}

void ProfileManager::Awake() {
  if (saveButton) saveButton->onClick.AddListener([this] { SaveName(); });
  if (openButton) openButton->onClick.AddListener([this] { OpenProfile(); });
  if (closeButton) closeButton->onClick.AddListener([this] { CloseProfile(); });
  engine().AddStateWriter("profile", [this](engine::JsonWriter& w) { WriteState(w); });
}

// The writer captures this, so it must not outlive the component.
void ProfileManager::OnDestroy() { engine().RemoveStateWriter("profile"); }

void ProfileManager::Start() {
  LoadProfile();
  // The labels are loaded even without an input field. A second Start must not add the listeners
  // again, or one submit would save twice.
  if (!nameInputField || wired_) return;
  wired_ = true;
  // The field's own drawing is hidden; the shaped copy (with its caret) is what the player reads.
  if (engine::Text* own = nameInputField->textComponent.get()) own->color = engine::Color(0, 0, 0, 0);
  // Taken before the alpha is cleared on the next line; in the other order the shaped copy would
  // inherit an invisible caret.
  caretColor_ = nameInputField->caretColor;
  nameInputField->caretColor.a = 0;
  nameInputField->onValueChanged.AddListener([this](const std::string& text) { ValidatePersianInput(text); });
  nameInputField->onSubmit.AddListener([this](const std::string&) { SaveName(); });
}

void ProfileManager::OnEnable() {
  // The first enabling comes before Start, which loads the profile itself.
  if (wired_) LoadProfile();
}

bool ProfileManager::IsOpen() const { return profilePanel && profilePanel->activeSelf(); }

void ProfileManager::OpenProfile() {
  // The profile takes the settings panel's place, as a tab does.
  if (SettingsManager* settings = SettingsManager::Instance()) settings->CloseSettings();
  if (profilePanel) profilePanel->SetActive(true);
  LoadProfile();
}

void ProfileManager::CloseProfile() {
  // Typing ends before the panel disappears, so the hidden field does not keep the focus.
  if (nameInputField) nameInputField->DeactivateInputField();
  if (profilePanel) profilePanel->SetActive(false);
}

// Expects text that is already shaped and does no shaping itself.
void ProfileManager::ShowName(const std::string& shaped) {
  if (displayNameText) displayNameText->SetText(shaped);
  if (chipNameText) chipNameText->SetText(shaped);
}

void ProfileManager::LoadProfile() {
  const SaveManager* save = SaveManager::Instance();
  // Without a save manager the labels keep what they show.
  if (!save) return;
  const std::string name = save->GetString(kSection, kNameKey, "");
  // The default is stored shaped, so only a saved name goes through Fix.
  ShowName(name.empty() ? std::string(kDefaultName) : PersianTextEngine::Fix(name));
  if (rankTitleText) rankTitleText->SetText(save->GetRankTitle());
  if (missionsCountText)
    missionsCountText->SetText(SaveManager::ToPersianNumber(std::to_string(save->missionsCompleted)));
}

void ProfileManager::ValidatePersianInput(const std::string& input) {
  std::string cleaned = PersianLettersOnly(input);
  if (cleaned.size() != input.size() && nameInputField) {
    // Raises one more change, which finds nothing left to remove.
    nameInputField->SetText(cleaned);
    // The nested change event has already drawn the cleaned text, so this outer call has nothing
    // left to do.
    return;
  }
  if (visibleTypedText) visibleTypedText->SetText(PersianTextEngine::Fix(cleaned));
  // Makes the next ShowCaret draw again even if the index is the same. Typing at the end does
  // that: 3 letters with the caret at 3 give 0, and so do 4 letters with the caret at 4.
  shownCaret_ = -2;
}

void ProfileManager::SaveName() {
  if (!nameInputField) return;
  // The field's logical text is what gets stored, never the shaped copy, because LoadProfile
  // shapes it on each load.
  const std::string name = nameInputField->text();
  // A name of nothing but white space would show as a blank: it counts as empty.
  bool blank = true;
  // Stops at the first character that is not white space. An empty name never enters the loop and
  // stays blank.
  for (size_t pos = 0; pos < name.size() && blank;) blank = IsWhiteSpace(utf8::Decode(name, pos));
  if (blank) return;
  SaveManager* save = SaveManager::Instance();
  if (!save) return;
  save->SetString(kSection, kNameKey, name);
  save->SaveDb();
  // What the file keeps (white space around the name is not kept), as the next start will show it.
  ShowName(PersianTextEngine::Fix(save->GetString(kSection, kNameKey, "")));
  nameInputField->SetText("");
  if (visibleTypedText) visibleTypedText->SetText("");
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->buySuccessSound);
}

// Works out the caret index on the shaped copy, where -1 means no caret: the field is not focused,
// or the blink is in its dark half.
void ProfileManager::ShowCaret() {
  engine::Text* shown = visibleTypedText.get();
  const engine::InputField* field = nameInputField.get();
  if (!shown || !field) return;
  int caret = -1;
  if (field->isFocused()) {
    const float rate = field->caretBlinkRate;
    // The caret is lit for the first half of each blink period, on unscaled time so that it blinks
    // while the game is frozen. At a rate of 2, time 10.2 gives 20.4 and is lit, 10.3 gives 20.6
    // and is dark. A rate of zero or less keeps it lit.
    const bool on = rate <= 0 || std::fmod(static_cast<float>(time().unscaledTime) * rate, 1.0f) < 0.5f;
    if (on) {
      int length = 0;
      // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). With five
      // shaped letters and the caret after the second, the index is 5 - 2 = 3.
      for (unsigned char c : shown->text())
        if ((c & 0xC0) != 0x80) ++length;
      // The shaped copy runs in visual order: logical position c sits c places from its right end.
      caret = length - field->caretPosition();
    }
  }
  if (caret == shownCaret_) return;
  shownCaret_ = caret;
  shown->SetCaret(caret, caretColor_, field->caretWidth);
}

void ProfileManager::Update() { ShowCaret(); }

// storedName is the logical text from the save, while displayName and shownText are shaped, so the
// same name can differ between them.
void ProfileManager::WriteState(engine::JsonWriter& w) const {
  const SaveManager* save = SaveManager::Instance();
  w.BeginObject();
  w.Field("open", IsOpen());
  w.Field("storedName", save ? save->GetString(kSection, kNameKey, "") : std::string());
  w.Field("displayName", displayNameText ? std::string_view(displayNameText->text()) : std::string_view());
  w.Field("typed", nameInputField ? std::string_view(nameInputField->text()) : std::string_view());
  w.Field("shownText", visibleTypedText ? std::string_view(visibleTypedText->text()) : std::string_view());
  w.EndObject();
}

}  // namespace game
