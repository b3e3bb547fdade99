#pragma once
// Base of the components that post-process the image of the camera on the same object. After
// the camera has drawn its world, each enabled effect (in component order) is asked for its
// material; the image is copied through that material (the shader reads the image as _MainTex
// and, with needsDepth, the scene depth as _CameraDepthTexture), or passed on unchanged when the
// effect returns null this frame.
#include "engine/core/Component.h"

namespace engine {

class Material;

class CameraEffect : public Component {
 public:
  // The material for this frame, or null to pass the image through unchanged.
  virtual Material* EffectMaterial() = 0;
  virtual bool needsDepth() const { return false; }
};

}  // namespace engine
