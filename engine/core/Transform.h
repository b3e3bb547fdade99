#pragma once
// Position, rotation and scale of a scene object relative to its parent, with cached world values.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // ---- local --------------------------------------------------------------------------------
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

  // ---- world --------------------------------------------------------------------------------
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  // World scale, ignoring any shear a rotated, non-uniformly scaled parent introduces.
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * axis::kForward; }
  Vec3 right() const { return rotation() * axis::kRight; }
  Vec3 up() const { return rotation() * axis::kUp; }
  // Turns the object so that its +Z points along the direction (no change for zero).
  void SetForward(const Vec3& dir);

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  // Points include position and scale; directions only rotation; vectors rotation and scale.
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  // Euler rotation (degrees) applied in the given space.
  void Rotate(const Vec3& euler, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = axis::kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = axis::kUp) {
    LookAt(target.position(), worldUp);
  }

  // ---- hierarchy ----------------------------------------------------------------------------
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays (the default), else keeps the local values.
  // Refuses (and logs) a parent that is this object or one of its descendants.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  // Direct child by name, or a descendant by "A/B/C" path; nullptr when missing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // Depth-first, pre-order search of the descendants (not itself) by name.
  Transform* FindDeep(std::string_view name) const;

  // Changes whenever the world pose of this transform changes (itself or an ancestor moved).
  // Reading it settles the world pose, so that the next move of any ancestor reaches this
  // transform again (a dirty chain stops propagating).
  uint32_t version() const {
    UpdateWorld();
    return version_;
  }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  void Invalidate();
  void UpdateWorld() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};

  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  uint32_t version_ = 0;
};

}  // namespace engine
