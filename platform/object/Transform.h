// Position, rotation about the view axis and 3D scale of an object, and the object hierarchy.
// Local values are stored; world values are derived through the parents.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace lf {

class Transform : public Component {
  LF_COMPONENT(Transform)

 public:
  Vector3 LocalPosition() const { return localPosition_; }
  void LocalPosition(Vector3 value);
  float LocalRotation() const { return localRotation_; }  // degrees about (0, 0, 1)
  void LocalRotation(float degrees);
  Vector3 LocalScale() const { return localScale_; }
  void LocalScale(Vector3 value);

  Vector3 Position() const;
  void Position(Vector3 world);
  float Rotation() const;  // world rotation, degrees
  void Rotation(float degrees);
  Vector3 LossyScale() const;

  // Turns the object about its own z axis.
  void Rotate(float degrees) { LocalRotation(localRotation_ + degrees); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* Parent() const { return parent_; }
  // Moves the object under `parent` (none: to the scene root), after the parent's children.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return children_.size(); }
  Transform& GetChild(std::size_t index) const { return *children_.at(index); }
  const std::vector<Transform*>& Children() const { return children_; }
  // A descendant by a path of names joined with '/', or nullptr.
  Transform* Find(std::string_view path) const;
  Transform& Root();

  void Fields(FieldVisitor& v) override;

 protected:
  // Lets a subclass keep derived layout in step with direct writes.
  virtual void LocalPositionWritten() {}

 private:
  friend class World;
  friend class GameObject;
  friend class Prototype;

  // Links under `parent` (or none) without keeping the world position or telling the world.
  void Attach(Transform* parent);

  Vector3 localPosition_;
  float localRotation_ = 0;
  Vector3 localScale_ = Vector3::One();
  void RefreshTrig() const;
  mutable float trigAngle_ = 0, cos_ = 1, sin_ = 0;  // cached for localRotation_
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace lf
