// The commander's profile against a save manager: what the name field keeps (code points written
// out), the shaped copy the player reads, saving the name and showing it again at the next start,
// the default name, the rank title and the missions count.
#include <gtest/gtest.h>

#include <string>

#include "RankFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/progression/ProfileManager.h"
#include "game/save/SaveManager.h"

namespace {

using game::ProfileManager;

// "ﻩﺪﻧﺎﻣﺮﻓ" (commander), as stored.
const std::string kCommander = "\uFEE9\uFEAA\uFEE7\uFE8E\uFEE3\uFEAE\uFED3";
// علی in logical order, and shaped for a left-to-right label (final ye, medial lam, initial ain).
const std::string kAli = "\u0639\u0644\u06CC";
const std::string kAliShaped = "\uFBFD\uFEE0\uFECB";

TEST(PersianNameFilter, KeepsPersianLettersAndWhiteSpaceOnly) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"Latin letters", "Ali", ""},
      {"ASCII digits", "2024", ""},
      {"letters, a space and digits", "\u0639\u0644\u06CC 12", "\u0639\u0644\u06CC "},
      {"Latin between Persian", "\u0633a\u0644b\u0627\u0645", "\u0633\u0644\u0627\u0645"},
      {"Persian digits", "\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9", ""},
      {"zero-width non-joiner", "\u0645\u06CC\u200C\u0631\u0648\u0645", "\u0645\u06CC\u0631\u0648\u0645"},
      {"the four Persian letters", "\u067E\u0686\u0698\u06AF", "\u067E\u0686\u0698\u06AF"},
      {"first and last of the range", "\u0622\u06CC", "\u0622\u06CC"},
      {"just outside the range", "\u0621\u06CD\u06D0", ""},
      {"Arabic-Indic digits, though inside the range",
       "\u0628\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0628", "\u0628\u0628"},
      {"the range's characters either side of those digits", "\u065F\u066A", "\u065F\u066A"},
      {"white space", "\u0628\t\u0628\n\u00A0\u3000", "\u0628\t\u0628\n\u00A0\u3000"},
      {"marks and punctuation (the Arabic comma lies below the range)", "\u0628!\u200F\u060C?-", "\u0628"},
      {"malformed bytes", "\u0628\xFF\xC3\u0628", "\u0628\u0628"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfileManager::PersianLettersOnly(c.in), c.out) << c.what;
}

class ProfileTest : public ranktest::WithSave {
 protected:
  // The profile with its field and labels; its scene start runs with the first frame.
  void Make() {
    engine::GameObject* root = e->CreateObject("Profile");
    root->SetActive(false);
    pm = root->AddComponent<ProfileManager>();
    engine::GameObject* fieldObject = e->CreateObject("Field", &root->transform());
    field = fieldObject->AddComponent<engine::InputField>();
    field->textComponent = Label("FieldText", fieldObject);
    pm->nameInputField = field;
    pm->visibleTypedText = Label("Typed", root);
    pm->displayNameText = Label("Name", root);
    pm->rankTitleText = Label("Rank", root);
    pm->missionsCountText = Label("Missions", root);
    pm->chipNameText = Label("Chip", root);
    root->SetActive(true);
    e.Frames(1);
  }
  std::string Typed() const { return pm->visibleTypedText->text(); }
  std::string Stored() const { return save->GetString("Profile", "CommanderName", "<none>"); }

  ProfileManager* pm = nullptr;
  engine::InputField* field = nullptr;
};

TEST_F(ProfileTest, AFreshProfileShowsTheDefaultNameRankAndMissions) {
  save->missionsCompleted = 12;
  Make();
  EXPECT_EQ(pm->displayNameText->text(), kCommander);
  EXPECT_EQ(pm->chipNameText->text(), kCommander);
  EXPECT_EQ(pm->rankTitleText->text(), save->rankTitles[2]);  // 10 to 23 wins
  EXPECT_EQ(pm->missionsCountText->text(), "\u06F1\u06F2");
  // The field draws nothing of its own.
  EXPECT_EQ(field->textComponent->color.a, 0.0f);
  EXPECT_EQ(field->caretColor.a, 0.0f);
}

TEST_F(ProfileTest, TypingRemovesLatinAndDigitsAtOnceAndShowsTheShapedCopy) {
  Make();
  int changes = 0;
  field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
  field->SetText(kAli + " Ali 7\u06F7");
  // Cleaned in place: the second change finds nothing to remove.
  EXPECT_EQ(field->text(), kAli + "  ");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Typed(), "  " + kAliShaped);
  field->SetText("\u0633\u0644\u0627\u0645");  // سلام
  EXPECT_EQ(Typed(), "\uFEE1\uFE8E\uFEE0\uFEB3");
  EXPECT_EQ(field->text(), "\u0633\u0644\u0627\u0645");
}

TEST_F(ProfileTest, ASavedNameIsStoredInLogicalOrderShownShapedAndKeptForTheNextStart) {
  Make();
  field->SetText(kAli);
  pm->SaveName();
  EXPECT_EQ(Stored(), kAli);
  EXPECT_EQ(pm->displayNameText->text(), kAliShaped);
  EXPECT_EQ(pm->chipNameText->text(), kAliShaped);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(Typed(), "");
  // In the file, not only in memory: a new save manager reads it back.
  e->Destroy(&save->gameObject());
  e->Destroy(&pm->gameObject());
  e.Frames(1);
  SetUp();
  Make();
  EXPECT_EQ(Stored(), kAli);
  EXPECT_EQ(pm->displayNameText->text(), kAliShaped);
}

TEST_F(ProfileTest, AnEmptyOrBlankNameIsNotSaved) {
  Make();
  for (const std::string& name : {std::string(), std::string("   "), std::string("\t\u00A0")}) {
    field->SetText(name);
    pm->SaveName();
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_EQ(pm->displayNameText->text(), kCommander);
  }
  // Only Latin typed: nothing is left to save.
  field->SetText("Reza");
  pm->SaveName();
  EXPECT_EQ(Stored(), "<none>");
}

TEST_F(ProfileTest, TheCaretOfTheShapedCopySitsAtTheMirroredPlace) {
  Make();
  field->interactable = true;
  field->ActivateInputField();
  field->caretBlinkRate = 0;
  field->SetText(kAli);  // caret at the logical end: the left end of the shaped copy
  e.Frames(1);
  EXPECT_EQ(pm->visibleTypedText->caretIndex(), 0);
  field->SetCaretPosition(1);  // after ع: two places from the left
  e.Frames(1);
  EXPECT_EQ(pm->visibleTypedText->caretIndex(), 2);
  field->DeactivateInputField();
  e.Frames(1);
  EXPECT_EQ(pm->visibleTypedText->caretIndex(), -1);
}

TEST_F(ProfileTest, WithoutTheSaveManagerTheProfileShowsNothing) {
  e->Destroy(&save->gameObject());
  e.Frames(1);
  Make();
  EXPECT_EQ(pm->displayNameText->text(), "");
  field->SetText(kAli);
  pm->SaveName();
  EXPECT_EQ(pm->displayNameText->text(), "");
  EXPECT_EQ(Typed(), kAliShaped);
}

}  // namespace
