#pragma once
// The ears of the scene, usually on the main camera: free-standing sounds are placed relative to
// its position and facing.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
