/*
 * Edits a line or block of text and shows it through a label, a caret and a placeholder. The text
 * is stored as UTF-8 while the caret counts code points, so edits decode into scratch_, change it
 * there and encode it back. Edits that notify pass through Changed, which refreshes the label
 * before calling listeners. Focus and the event system's selection follow each other, with
 * focused_ stopping the two from calling back and forth.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// U+00E9 takes the two-byte branch and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Encode(const std::vector<char32_t>& cps) {
  std::string s;
  s.reserve(cps.size() * 2);
  for (char32_t c : cps) AppendUtf8(s, c);
  return s;
}

}  // namespace

void InputField::Reflect(TypeBuilder<InputField>& t) {
  ReflectSelectable(t);
  t.Field("text", &InputField::text_)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("multiLine", &InputField::multiLine)
      .Field("readOnly", &InputField::readOnly)
      .Field("caretBlinkRate", &InputField::caretBlinkRate)
      .Field("caretWidth", &InputField::caretWidth)
      .Field("caretColor", &InputField::caretColor);
}

int InputField::Length() const {
  int n = 0;
  for (unsigned char c : text_)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void InputField::SetText(std::string utf8) {
  if (utf8 == text_) return;
  text_ = std::move(utf8);
  caret_ = Length();
  Changed(true);
}

// Unlike SetText, this moves the caret to the end even when the text is the same.
void InputField::SetTextWithoutNotify(std::string utf8) {
  text_ = std::move(utf8);
  caret_ = Length();
  Changed(false);
}

void InputField::SetCaretPosition(int index) {
  caret_ = std::clamp(index, 0, Length());
  blink_ = 0;
  Refresh();
}

void InputField::Changed(bool notify) {
  blink_ = 0;
  Refresh();
  // Comes last so that a listener finds the label up to date and may set the text again itself.
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable() || readOnly) return;
  // Set before the selection changes: OnSelect leads back here, and the check above then returns
  // at once.
  focused_ = true;
  caret_ = Length();
  blink_ = 0;
  if (UiSystem* s = ui()) {
    s->textInput().SetActive(true);
    if (s->eventSystem() && s->eventSystem()->currentSelectedGameObject() != &gameObject())
      s->eventSystem()->SetSelectedGameObject(&gameObject());
  }
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (UiSystem* s = ui()) {
    s->textInput().SetActive(false);
    // Clears the selection only while it is still this object, so a newly selected one is left
    // alone.
    if (s->eventSystem() && s->eventSystem()->currentSelectedGameObject() == &gameObject())
      s->eventSystem()->SetSelectedGameObject(nullptr);
  }
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::ProcessText(std::string_view utf8) {
  if (!focused_ || readOnly) return;
  std::vector<char32_t> typed;
  TextLayout::Decode(utf8, typed);
  TextLayout::Decode(text_, scratch_);
  bool changed = false;
  for (char32_t c : typed) {
    if (c == U'\r') continue;
    if (c == U'\n' && !multiLine) continue;
    // The limit counts code points: with a limit of 5 and "abcd" present, typing "xyz" adds just
    // the x. Zero or less means no limit.
    if (characterLimit > 0 && static_cast<int>(scratch_.size()) >= characterLimit) break;
    if (onValidateInput) {
      // The hook gets the text and caret as they are before the insertion, and may replace the
      // character or return 0 to drop it.
      c = onValidateInput(text_, caret_, c);
      if (c == 0) continue;
    }
    scratch_.insert(scratch_.begin() + std::clamp(caret_, 0, static_cast<int>(scratch_.size())), c);
    ++caret_;
    // The hook sees the text as it grows, character by character.
    text_ = Encode(scratch_);
    changed = true;
  }
  // Listeners are told once per call, however many characters went in.
  if (changed) Changed(true);
}

void InputField::ProcessKey(TextKey key) {
  if (!focused_) return;
  TextLayout::Decode(text_, scratch_);
  const int n = static_cast<int>(scratch_.size());
  caret_ = std::clamp(caret_, 0, n);
  switch (key) {
    case TextKey::Backspace:
      // readOnly can be switched on while the field has focus, so deleting checks it; moving the
      // caret stays allowed.
      if (caret_ > 0 && !readOnly) {
        scratch_.erase(scratch_.begin() + caret_ - 1);
        --caret_;
        text_ = Encode(scratch_);
        Changed(true);
      }
      break;
    case TextKey::Delete:
      if (caret_ < n && !readOnly) {
        scratch_.erase(scratch_.begin() + caret_);
        text_ = Encode(scratch_);
        Changed(true);
      }
      break;
    case TextKey::Left:
      SetCaretPosition(caret_ - 1);
      break;
    case TextKey::Right:
      SetCaretPosition(caret_ + 1);
      break;
    case TextKey::Home:
      SetCaretPosition(0);
      break;
    case TextKey::End:
      SetCaretPosition(n);
      break;
    case TextKey::Return:
      if (multiLine) {
        // Takes the same path as typed text, so the limit and the validation hook apply to line
        // breaks too.
        ProcessText("\n");
      } else {
        // Submit comes before the end-edit event that DeactivateInputField sends.
        onSubmit.Invoke(text_);
        DeactivateInputField();
      }
      break;
  }
}

void InputField::Refresh() {
  Text* label = textComponent.get();
  if (label) {
    // Refresh runs on every canvas update, so the label is set only when the text differs from
    // what was last shown. shownValid_ lets the first pass through even for empty text.
    if (!shownValid_ || shown_ != text_) {
      label->SetText(text_);
      shown_ = text_;
      shownValid_ = true;
    }
    // The caret shows for the first half of a blink period: at rate 2, on for 0.25 s and off for
    // 0.25 s. A rate of zero or less keeps it steady.
    const bool caretOn = focused_ && (caretBlinkRate <= 0 || std::fmod(blink_ * caretBlinkRate, 1.0f) < 0.5f);
    label->SetCaret(caretOn ? caret_ : -1, caretColor, caretWidth);
  }
  // Hides the placeholder through its tint, leaving its own colour untouched.
  if (Graphic* p = placeholder.get()) p->SetTint(Color(1, 1, 1, text_.empty() ? 1.0f : 0.0f));
}

void InputField::OnCanvasUpdate(float dt) {
  Selectable::OnCanvasUpdate(dt);
  // A field that stops being interactable while focused ends its edit here, before the caret is
  // drawn.
  if (focused_ && !IsInteractable()) DeactivateInputField();
  blink_ += dt;
  Refresh();
}

}  // namespace engine
