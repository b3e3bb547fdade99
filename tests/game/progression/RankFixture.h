#pragma once
// A headless engine with a save manager on a data folder of its own, for the rank browser, the
// promotion ceremony and the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/GameModule.h"
#include "game/save/SaveManager.h"
#include "support/TestEngine.h"

namespace ranktest {

class WithSave : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameComponents();
    engine::DataFolder::Set(data.path());
    save = e->CreateObject("Save")->AddComponent<game::SaveManager>();
    save->savePassword = "test-secret";
  }
  engine::Text* Label(const char* name, engine::GameObject* parent) {
    return e->CreateObject(name, &parent->transform())->AddComponent<engine::Text>();
  }
  // One large badge per default rank, named "Large0" ... "Large6".
  static std::vector<engine::AssetRef<engine::Sprite>> LargeBadges() {
    std::vector<engine::AssetRef<engine::Sprite>> out(7);
    for (size_t i = 0; i < out.size(); ++i) out[i].path = "Large" + std::to_string(i);
    return out;
  }

  test::TempDir data;
  test::TestEngine e;
  game::SaveManager* save = nullptr;
};

}  // namespace ranktest
