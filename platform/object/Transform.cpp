/*
 * Keeps an object's place relative to its parent and derives world values by walking up the
 * parents on each read, so moving a parent needs no update of its children. World setters convert
 * through the parent and store local values. Each link is held twice, as parent_ and in the
 * parent's children_, and both sides have to change together. SetParent also reports the move to
 * the world, while Attach only links.
 */
#include "platform/object/Transform.h"

#include <algorithm>

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace lf {

void Transform::LocalPosition(Vector3 value) {
  localPosition_ = value;
  LocalPositionWritten();
}

void Transform::LocalRotation(float degrees) { localRotation_ = degrees; }

// Compares angles instead of being reset by the setter, so a rotation written through Fields is
// noticed too.
void Transform::RefreshTrig() const {
  if (trigAngle_ == localRotation_) return;
  trigAngle_ = localRotation_;
  cos_ = std::cos(localRotation_ * kDeg2Rad);
  sin_ = std::sin(localRotation_ * kDeg2Rad);
}

void Transform::LocalScale(Vector3 value) { localScale_ = value; }

// Scales, rotates, then translates, one level at a time up to the root. With position (10, 0),
// rotation 90 and scale 2, the point (1, 0) becomes (2, 0), (0, 2) and then (10, 2).
Vector3 Transform::TransformPoint(Vector3 p) const {
  RefreshTrig();
  Vector3 s{p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
  Vector3 local{localPosition_.x + cos_ * s.x - sin_ * s.y,
                localPosition_.y + sin_ * s.x + cos_ * s.y, localPosition_.z + s.z};
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the outermost parent first, then each level in reverse: (10, 2) from the example above
// gives (0, 2), (2, 0) and (1, 0). An axis with scale 0 cannot be undone and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 d = p - localPosition_;
  RefreshTrig();
  Vector3 r{cos_ * d.x + sin_ * d.y, -sin_ * d.x + cos_ * d.y, d.z};
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vector3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::Position(Vector3 world) {
  LocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::Rotation() const {
  return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void Transform::Rotation(float degrees) {
  LocalRotation(parent_ ? degrees - parent_->Rotation() : degrees);
}

Vector3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  Vector3 p = parent_->LossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read before relinking, since all three are derived through the old parent.
  Vector3 worldPos = Position();
  float worldRot = Rotation();
  Vector3 worldScale = LossyScale();

  Transform* old = parent_;
  if (old) std::erase(old->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);

  if (worldPositionStays) {
    Position(worldPos);
    Rotation(worldRot);
    if (parent_) {
      // World scale 6 under a parent of scale 2 is stored as 3.
      Vector3 ps = parent_->LossyScale();
      auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
      LocalScale(
          {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    } else {
      LocalScale(worldScale);
    }
  }
  if (World* w = gameObject().world()) w->ParentChanged(gameObject(), old);
}

void Transform::Attach(Transform* parent) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

// An empty path gives this transform itself, which World::Find relies on for a bare root name.
// Among children of the same name only the first is followed, with no return to the others.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->gameObject().Name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::Fields(FieldVisitor& v) {
  v("localPosition", localPosition_);
  v("localRotation", localRotation_);
  v("localScale", localScale_);
}

}  // namespace lf
