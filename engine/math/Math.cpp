/*
 * Implements the scalar, vector and rotation helpers as free functions that keep no state between
 * calls. Angle helpers wrap through Repeat and DeltaAngle. Rotation builders pass directions
 * through Normalized and take its zero vector as the sign to return the identity. The stb_perlin
 * implementation is compiled here too, and may be compiled in only one source file of the program.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace engine {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float v) {
  // Avoids dividing by zero. Reversed ends work: a = 10, b = 0, v = 4 gives -6 / -10 = 0.6.
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on target exactly prevents overshoot and jitter around it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // floor, unlike fmod, wraps negatives upwards: -30 with length 360 gives 330. The clamp catches
  // rounding at the ends, so the result can equal length.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  if (length <= 0) return 0;
  t = Repeat(t, length * 2.0f);
  // With length 5, t = 7 gives 5 - |7 - 5| = 3, on the way back down.
  return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way round.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aims at current + delta to go the short way; the result is not wrapped, so 350 towards 10 by
  // 15 gives 365.
  return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value but never drops below 1e-6, so values near zero
  // still compare equal.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float RoundHalfEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST: halves to even
int RoundToInt(float v) { return static_cast<int>(RoundHalfEven(v)); }

float EaseOutCubic(float t, float duration) {
  if (duration <= 0.0f) return 1.0f;
  // At half the duration u is 0.5 and the result 1 - 0.125 = 0.875.
  float u = 1.0f - Clamp01(t / duration);
  return 1.0f - u * u * u;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // The zero test matters for a negative maxDistance, where the first test fails and d / len would
  // divide by zero.
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance) {
  Vec2 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0);
}

Vec2 Normalized(const Vec2& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec2(0);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0 ? v / len * maxLength : v;
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& ax) {
  float angle = Angle(from, to);
  // Positive when the turn from from to to is about ax: +Z to +X about +Y gives 90.
  return glm::dot(ax, glm::cross(from, to)) < 0 ? -angle : angle;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
  float sq = glm::dot(n, n);
  if (sq < kEpsilon) return v;
  // Dividing by the squared length lets n have any length.
  return v - n * (glm::dot(v, n) / sq);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for large steps: x = 1 gives 1 / 2.715, about
  // 0.368.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Both sides agree once out has passed target: from 0 towards 10, an out of 10.2 makes both
  // true. The value then lands on target with velocity 0 instead of swinging back.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / (dt > 0 ? dt : 1.0f);
  }
  return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

Quat Identity() { return Quat(1, 0, 0, 0); }

Quat AngleAxis(float degrees, const Vec3& ax) {
  Vec3 n = Normalized(ax);
  if (n == Vec3(0)) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(float pitch, float yaw, float roll) {
  // The rightmost factor acts first: roll, then pitch, then yaw.
  return AngleAxis(yaw, axis::kUp) * AngleAxis(pitch, axis::kRight) * AngleAxis(roll, axis::kForward);
}

Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Rounding noise just below a full turn reads as 0, not 359.9999.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vec3 EulerAngles(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R = Ry * Rx * Rz, so R[1][2] = -sin(pitch).
  float r12 = m[2][1];
  float x = std::asin(Clamp(-r12, -1.0f, 1.0f));
  float y, z;
  // Near a pitch of 90 or -90 degrees, yaw and roll turn about the same line and cannot be told
  // apart, so the other branch puts the whole turn into yaw.
  if (std::fabs(r12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (f == Vec3(0)) return Identity();
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-10f) {
    // forward parallel to up: pick any perpendicular right
    r = glm::cross(std::fabs(f.y) < 0.99f ? axis::kUp : axis::kRight, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  // The columns are where +X, +Y and +Z end up.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  if (a == Vec3(0) || b == Vec3(0)) return Identity();
  float d = glm::dot(a, b);
  if (d > 0.999999f) return Identity();
  // For opposite directions the cross product vanishes; any perpendicular axis serves for the half
  // turn. The second try covers a lying along X.
  if (d < -0.999999f) {
    Vec3 ax = glm::cross(axis::kRight, a);
    if (glm::dot(ax, ax) < 1e-6f) ax = glm::cross(axis::kUp, a);
    return glm::angleAxis(kPi, glm::normalize(ax));
  }
  Vec3 c = glm::cross(a, b);
  // d is the cosine and c has the sine as its length, so normalising yields the half-angle
  // quaternion: at 90 degrees, (1, c) becomes about (0.707, 0.707 c).
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping the sign selects the shorter arc.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  float len = glm::length(r);
  return len > 0 ? r / len : Identity();
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Angles below about 0.16 degrees count as 0, so RotateTowards then returns to directly.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // 90 degrees apart with a limit of 30 gives t = 1/3.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }
Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

float PerlinNoise(float x, float y) {
  float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
  // Maps noise around 0 to around 0.5; whole-number coordinates give exactly 0.5.
  return Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace engine
