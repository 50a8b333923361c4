/*
 * Enters the hinge into the physics world while it is active and reports on its hold; Physics
 * makes and drops the joint and sets the pointers read here.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"

namespace lf {

HingeJoint2D::~HingeJoint2D() {
  // Leaving clears physics_, so a hinge that was deactivated before its destruction does not leave
  // twice.
  if (physics_) physics_->Leave(*this);
}

void HingeJoint2D::OnActivate() { Physics::Current().Join(*this); }

void HingeJoint2D::OnDeactivate() {
  if (physics_) physics_->Leave(*this);
}

Vector2 HingeJoint2D::Pivot() const {
  // While holding, the ground body marks the pivot, so a later change of anchor does not alter the
  // answer.
  if (ground_) {
    b2Vec2 p = ground_->GetPosition();
    return {p.x, p.y};
  }
  return transform().TransformPoint({anchor.x, anchor.y, 0}).XY();
}

float HingeJoint2D::JointAngle() const { return joint_ ? joint_->GetJointAngle() * kRad2Deg : 0; }

void HingeJoint2D::Fields(FieldVisitor& v) {
  v("anchor", anchor);
  v("useLimits", useLimits);
  v("lowerAngle", lowerAngle);
  v("upperAngle", upperAngle);
  v.State("holding", Holding());
  v.State("jointAngle", JointAngle());
}

}  // namespace lf
