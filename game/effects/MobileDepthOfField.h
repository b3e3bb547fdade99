#pragma once
// Depth of field on the main camera: a band around focusDistance stays sharp, everything nearer
// or farther blurs, blended in by blurAlpha. The menu puts the drone on its launcher in focus and
// fades the effect out for the other panels and for the flight; at a strength of 0.01 or less the
// image is passed through untouched, so the effect costs nothing while it is off.
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Material.h"

namespace engine {
class Camera;
}

namespace game {

class MobileDepthOfField : public engine::CameraEffect, public engine::SingleInstance<MobileDepthOfField> {
 public:
  // The blur material; when the scene gives none, one is made from "Hidden/DepthOfField".
  engine::AssetRef<engine::Material> dofMaterial;
  float focusDistance = 20;
  float focusRange = 5;
  float focusFalloff = 8;
  float blurAlpha = 0;
  engine::Camera* cam = nullptr;
  engine::RoutineHandle transitionRoutine;

  static constexpr float kOffAlpha = 0.01f;

  static void Reflect(engine::TypeBuilder<MobileDepthOfField>& t);

  void Awake() override;

  void SetSettings(float distance, float range, float falloff, float alpha);
  void TransitionSettings(float targetDistance, float targetRange, float targetFalloff, float targetAlpha,
                          float duration);
  void FadeBlur(float targetAlpha, float duration);

  // The material with this frame's four values, or null (image copied unchanged).
  engine::Material* EffectMaterial() override;
  bool needsDepth() const override { return true; }
  bool isEffectOn() const { return blurAlpha > kOffAlpha; }
  // The material the effect draws with: the scene's, else its own.
  engine::Material* material() const;

 private:
  engine::Routine TransitionRoutine(float tDist, float tRange, float tFalloff, float tAlpha, float duration);
  void StopTransition();

  std::shared_ptr<engine::Material> ownMaterial_;
};

}  // namespace game
