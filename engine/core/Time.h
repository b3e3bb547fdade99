#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Read by components through Component::time(); advanced by the engine only.
struct Time {
  // Scaled seconds of this frame (the physics step length inside a physics step).
  float deltaTime = 0;
  // Real seconds of this frame, not affected by timeScale.
  float unscaledDeltaTime = 0;
  // Scaled seconds since start (the physics clock inside a physics step).
  double time = 0;
  // Real seconds since start, counted in frames (a frame stepped by hand counts its step).
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  // Scaled time of the physics clock.
  double fixedTime = 0;
  // Frames completed since start; the frame being run is frameCount.
  uint64_t frameCount = 0;
  // 0 freezes game time and physics; UI animations keep using unscaled time.
  float timeScale = 1;
  // Physics step length in scaled seconds; 0 means no physics step runs.
  float fixedDeltaTime = 0.02f;
  // A frame longer than this is clamped before scaling (keeps a hitch from tunnelling bodies).
  float maximumDeltaTime = 1.0f / 3.0f;
  bool inFixedStep = false;
};

}  // namespace engine
