#pragma once
// A stereo second-order filter (RBJ cookbook low-pass or high-pass) whose cut-off may move every
// frame without clicks: the coefficients glide from the old to the new cut-off across each block
// in short steps, on a logarithmic frequency scale, and the transposed direct form II keeps its
// state meaningful while the coefficients change.
namespace engine::audio {

class Biquad {
 public:
  enum class Kind { LowPass, HighPass };

  explicit Biquad(Kind kind = Kind::LowPass) : kind_(kind) {}

  // The next block glides towards cutoffHz; the first call after Reset jumps there.
  void SetTarget(float cutoffHz, float q, float sampleRate);
  // Filters frames of interleaved stereo in place.
  void Process(float* stereo, int frames);
  void Reset();

  float currentCutoff() const { return current_; }

 private:
  void Design(float cutoffHz);

  Kind kind_;
  float sampleRate_ = 48000;
  float q_ = 0.70710678f;
  float current_ = -1;  // < 0: not designed yet
  float target_ = 1000;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_[2] = {0, 0}, z2_[2] = {0, 0};
};

}  // namespace engine::audio
