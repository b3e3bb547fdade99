// The window's keyboard: SDL's text and key events reach the text input while a field has focus,
// and only then (typing into a game that has no field focused does nothing).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/TextInput.h"
#include "support/SdlKeyboard.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  static void Type(const char* utf8) { test::PushSdlText(utf8); }
  static void Press(SDL_Keycode key) { test::PushSdlKey(key); }
};

TEST_F(Keyboard, PersianTypedInTheWindowReachesTheFocusedFieldInOrder) {
  engine::TextInput input;
  std::vector<engine::TextInput::Event> got;
  Type("\u0631");  // no field has focus yet
  input.Drain(got);
  EXPECT_TRUE(got.empty());

  input.SetActive(true);
  EXPECT_TRUE(SDL_IsTextInputActive());
  Type("\u0631\u0636");  // رض, as an input method may send two letters at once
  Type("\u0627");
  Press(SDLK_BACKSPACE);
  Press(SDLK_RETURN);
  SDL_PumpEvents();
  input.Drain(got);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].text, "\u0631\u0636");
  EXPECT_EQ(got[1].text, "\u0627");
  EXPECT_TRUE(got[2].text.empty());
  EXPECT_EQ(got[2].key, engine::TextKey::Backspace);
  EXPECT_EQ(got[3].key, engine::TextKey::Return);

  input.SetActive(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
  Type("\u0627");
  input.Drain(got);
  EXPECT_TRUE(got.empty());
}

}  // namespace
