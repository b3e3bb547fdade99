#pragma once
// Where the mix goes: a sound card (its own thread pulls blocks) or nowhere (the null device,
// which the frame loop drives so that playback still advances in headless runs).
namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* name() const = 0;
  // Called once per frame with the frame's real seconds; only a device without its own thread
  // mixes here.
  virtual void Advance(double /*seconds*/) {}
};

}  // namespace engine
