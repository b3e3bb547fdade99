#pragma once
// A one-line (or multi-line) text entry. A tap focuses it and switches the keyboard on; typed
// UTF-8 is inserted at the caret after each character passes the validation hook; Return submits
// (single line) and ends editing, as does focus moving elsewhere. The text is shown by a label
// (textComponent) with a blinking caret, and a placeholder graphic shows while it is empty.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // code points; 0: no limit
  bool multiLine = false;  // Return inserts a line feed instead of submitting
  bool readOnly = false;
  float caretBlinkRate = 0.85f;  // blinks per second; 0: steady
  float caretWidth = 3;
  Color caretColor{0.2f, 0.2f, 0.2f, 1};

  // Called for each typed character with the text so far and the code-point index where it
  // would go; returns the character to insert (possibly changed) or 0 to refuse it.
  std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)> onValidateInput;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;

  static void Reflect(TypeBuilder<InputField>& t);

  const std::string& text() const { return text_; }
  // Replaces the text (caret to its end) and raises onValueChanged when it differs.
  void SetText(std::string utf8);
  void SetTextWithoutNotify(std::string utf8);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int codePointIndex);

  // Typing, as the keyboard delivers it (tests call these directly).
  void ProcessText(std::string_view utf8);
  void ProcessKey(TextKey key);

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;

 protected:
  void OnCanvasUpdate(float dt) override;

 private:
  void Changed(bool notify);
  void Refresh();
  int Length() const;

  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  float blink_ = 0;
  std::string shown_;
  bool shownValid_ = false;
  std::vector<char32_t> scratch_;
};

}  // namespace engine
