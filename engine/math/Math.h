#pragma once
// The runtime's math vocabulary. Axes are left-handed: +X right, +Y up, +Z forward. Angles are in
// degrees at the API. Euler rotations apply roll (Z), then pitch (X), then yaw (Y); a positive pitch
// lowers the nose. The rotation formulas are the usual ones; the handedness only says how to read
// them (a positive yaw turns +Z towards +X, i.e. to the right).
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

namespace axis {
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
}  // namespace axis

// ---- scalars --------------------------------------------------------------------------------
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
// Lerp clamps t to [0, 1]; LerpUnclamped does not.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Hermite smoothstep: interpolates from..to along 3t² − 2t³, with t clamped to [0, 1].
float SmoothStep(float from, float to, float t);
// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
bool Approximately(float a, float b);
float Sign(float v);  // 1 for v >= 0, else -1
// Rounds to the nearest integer; a half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
float RoundHalfEven(float v);
// Cubic ease-out k = 1 - (1 - t/d)^3 with t/d clamped to [0, 1]; d <= 0 gives 1.
float EaseOutCubic(float t, float duration);

// ---- vectors --------------------------------------------------------------------------------
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance);
// Unit vector, or zero when the length is tiny (never NaN).
Vec3 Normalized(const Vec3& v);
Vec2 Normalized(const Vec2& v);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
float Distance(const Vec3& a, const Vec3& b);
// Unsigned angle in degrees between two directions.
float Angle(const Vec3& from, const Vec3& to);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// Critically damped spring towards target; velocity is carried by the caller.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

// ---- rotations ------------------------------------------------------------------------------
Quat Identity();
// Rotation of euler.z about Z, then euler.x about X, then euler.y about Y (degrees).
Quat Euler(float pitch, float yaw, float roll);
Quat Euler(const Vec3& euler);
// Euler angles of q in the same convention, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +Z looks along forward and whose +Y is as close to up as possible; identity for
// a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::kUp);
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Normalised linear interpolation along the shorter arc, t clamped.
Quat Lerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation along the shorter arc, t clamped.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Vec3 Rotate(const Quat& q, const Vec3& v);

// Two-dimensional Perlin noise in [0, 1].
float PerlinNoise(float x, float y);

}  // namespace engine
