#pragma once
// The record on one button of the level list: which level index it starts.
#include <cstdint>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class LevelButtonManager : public engine::Component {
 public:
  int32_t levelNumber = 0;  // zero-based level index

  static void Reflect(engine::TypeBuilder<LevelButtonManager>& t) {
    t.Field("levelNumber", &LevelButtonManager::levelNumber);
  }
};

}  // namespace game
