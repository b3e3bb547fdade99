/*
 * Filters both channels of a stereo buffer in place, each with its own two state values.
 * SetTarget() stores where the cut-off should go, Process() walks there in short steps, and
 * Design() turns each cut-off on the way into coefficients. A negative current_ means that no
 * design exists yet, so the next one jumps straight to the target.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {
constexpr int kGlideStep = 32;  // frames per coefficient update while the cut-off moves
}

void Biquad::Reset() {
  current_ = -1;
  z1_[0] = z1_[1] = z2_[0] = z2_[1] = 0;
}

void Biquad::SetTarget(float cutoffHz, float q, float sampleRate) {
  sampleRate_ = sampleRate;
  // Keep the design stable: above ~0.49 of the sample rate the bilinear transform folds over.
  target_ = std::clamp(cutoffHz, 10.0f, sampleRate * 0.49f);
  q_ = std::clamp(q, 0.1f, 10.0f);
  if (current_ < 0) Design(target_);
}

void Biquad::Design(float cutoffHz) {
  current_ = cutoffHz;
  const double w0 = 2.0 * 3.14159265358979323846 * cutoffHz / sampleRate_;
  const double cw = std::cos(w0), sw = std::sin(w0);
  const double alpha = sw / (2.0 * q_);
  const double a0 = 1.0 + alpha;
  double b0, b1, b2;
  if (kind_ == Kind::LowPass) {
    b0 = (1.0 - cw) / 2.0;
    b1 = 1.0 - cw;
    b2 = b0;
  } else {
    b0 = (1.0 + cw) / 2.0;
    b1 = -(1.0 + cw);
    b2 = b0;
  }
  // Dividing by a0 here saves Process() a division per sample. At zero frequency the low-pass then
  // has gain 1 and the high-pass 0.
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(-2.0 * cw / a0);
  a2_ = static_cast<float>((1.0 - alpha) / a0);
}

void Biquad::Process(float* stereo, int frames) {
  if (current_ < 0) Design(target_);
  const bool gliding = current_ != target_;
  const float from = std::log(current_), to = std::log(target_);
  // Rounded up: 100 frames take 4 steps of 32, 32, 32 and 4.
  const int steps = gliding ? std::max(1, (frames + kGlideStep - 1) / kGlideStep) : 1;
  int done = 0;
  for (int s = 0; s < steps; ++s) {
    // Halfway from 1000 to 4000 Hz is 2000 on the logarithmic scale. The last step takes target_
    // itself, since a rounded exp() could miss it and keep the filter gliding.
    if (gliding) Design(s + 1 == steps ? target_ : std::exp(from + (to - from) * (s + 1) / steps));
    const int n = gliding ? std::min(kGlideStep, frames - done) : frames;
    float* p = stereo + 2 * done;
    for (int c = 0; c < 2; ++c) {
      float z1 = z1_[c], z2 = z2_[c];
      for (int i = 0; i < n; ++i) {
        const float x = p[2 * i + c];
        const float y = b0_ * x + z1;
        z1 = b1_ * x - a1_ * y + z2;
        z2 = b2_ * x - a2_ * y;
        p[2 * i + c] = y;
      }
      // Flush denormals, which make silent tails very slow on some CPUs.
      z1_[c] = std::fabs(z1) < 1e-20f ? 0.0f : z1;
      z2_[c] = std::fabs(z2) < 1e-20f ? 0.0f : z2;
    }
    done += n;
  }
}

}  // namespace engine::audio
