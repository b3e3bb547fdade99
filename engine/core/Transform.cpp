/*
 * Stores each pose as local values and derives the world matrix and rotation on demand. Setters
 * change local values and call Invalidate, which marks the subtree dirty; world reads go through
 * UpdateWorld, which settles the ancestors first. World setters convert their input to the
 * parent's space and then use the local setters. Hierarchy changes keep the parent's child list or
 * the scene's root list in step with parent_.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::Invalidate() {
  ++version_;
  // Holds because UpdateWorld settles the parent before clearing its own flag, so no clean
  // transform sits below a dirty one.
  if (dirty_) return;  // descendants are dirty already
  dirty_ = true;
  for (Transform* c : children_) c->Invalidate();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  // Applies scale first, then rotation, then translation: with scale 2, no rotation and position
  // (5,0,0), the local point (1,0,0) lands at (7,0,0).
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  if (parent_) {
    parent_->UpdateWorld();
    world_ = parent_->world_ * local;
    // Kept apart from the matrix, where rotation is mixed with scale; normalizing stops rounding
    // errors from building up over the levels.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Invalidate();
}

void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  Invalidate();
}

Vec3 Transform::position() const {
  UpdateWorld();
  // The fourth column of the matrix holds the translation.
  return Vec3(world_[3]);
}

Quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  // Takes the parent's rotation out: under a parent turned 90 degrees about Y, a world turn of 120
  // about Y is stored as 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->rotation()) * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

void Transform::SetForward(const Vec3& dir) {
  // Compares the squared length, so directions shorter than about 1e-6 leave the rotation as it
  // is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, axis::kUp));
}

const Mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }

// Recurses to the root first, then works back down. For a root at (10,0,0) with scale 2 and no
// rotation, the world point (14,0,0) gives 4 / 2 = 2 on x. An axis with zero scale gives 0 instead
// of dividing by zero.
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  // Undo each level's translation, rotation and scale; avoids inverting a degenerate matrix.
  Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  local = glm::inverse(localRotation_) * (local - localPosition_);
  return {localScale_.x != 0 ? local.x / localScale_.x : 0, localScale_.y != 0 ? local.y / localScale_.y : 0,
          localScale_.z != 0 ? local.z / localScale_.z : 0};
}

Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
// w = 0 drops the translation that TransformPoint takes in with w = 1.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  Vec3 local = parent_ ? parent_->InverseTransformVector(v) : v;
  local = glm::inverse(localRotation_) * local;
  return {localScale_.x != 0 ? local.x / localScale_.x : 0, localScale_.y != 0 ? local.y / localScale_.y : 0,
          localScale_.z != 0 ? local.z / localScale_.z : 0};
}

// Self turns the delta by the world rotation but does not scale it: (0,0,3) on a root with scale 2
// moves it 3 units, not 6.
void Transform::Translate(const Vec3& delta, Space relativeTo) {
  if (relativeTo == Space::World)
    SetPosition(position() + delta);
  else
    SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& euler, Space relativeTo) {
  Quat q = Euler(euler);
  // Multiplying on the right turns about the object's own axes; on the left, about the world axes.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& ax, float degrees, Space relativeTo) {
  Quat q = AngleAxis(degrees, ax);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& ax, float degrees) {
  Quat q = AngleAxis(degrees, ax);
  Vec3 p = position();
  // Turns the offset from the point as well as the object: around (1,0,0), 180 degrees about Y
  // takes (3,0,0) to (-1,0,0).
  SetPositionAndRotation(point + q * (p - point), q * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 dir = worldPoint - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf is also true for the transform itself, so this catches self-parenting too. A cycle
  // would make parent walks such as root() run forever.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("cannot parent '", owner_->name(), "' under its own descendant '", newParent->owner_->name(),
               "'");
    return;
  }
  // Read before parent_ changes, since these values are worked out through the old parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();

  // A transform is listed either among its parent's children or among its scene's roots, so it
  // leaves the old list before joining the new one.
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    owner_->scene().RemoveRoot(*owner_);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (&parent_->owner_->scene() != &owner_->scene())
      owner_->engine().MoveToScene(*owner_, parent_->owner_->scene());
  } else {
    owner_->scene().AddRoot(*owner_);
  }

  if (worldPositionStays) {
    // With the flag set, the Invalidate inside SetPositionAndRotation stops here; the children are
    // reached by the call further down.
    dirty_ = true;
    if (parent_) {
      Vec3 ps = parent_->lossyScale();
      // World scale 6 under a parent of scale 2 becomes local scale 3. On an axis where the
      // parent's scale is 0, the world value is kept as the local one.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                     ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                     ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    } else {
      localScale_ = worldScale;
    }
    SetPositionAndRotation(worldPos, worldRot);
  }
  // Cleared so that Invalidate does not return early and goes on into the children, whose world
  // poses depend on the new parent chain.
  dirty_ = false;
  Invalidate();
  owner_->RefreshActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

size_t Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>();
  if (parent_) return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
  const auto& roots = owner_->scene().roots();
  return static_cast<size_t>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (parent_) {
    auto& list = parent_->children_;
    std::erase(list, this);
    // The index counts positions after the removal: moving A to 1 in [A, B, C] gives [B, A, C].
    // Larger values are clamped to the end.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
  } else {
    owner_->scene().RemoveRoot(*owner_);
    owner_->scene().AddRoot(*owner_, index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

// Follows the first child that matches each part and does not go back to try a later one of the
// same name. Empty parts and "." are skipped, so an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

// Searches each child's whole subtree before the next sibling, so a deeper match under the first
// child wins over a later direct child.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
    if (Transform* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

}  // namespace engine
