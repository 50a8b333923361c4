/*
 * Ties a component's settings to a Box2D body. Activation joins the current physics, deactivation
 * or destruction leaves it, and MakeBody, which Physics can call as a friend, builds the body from
 * the transform and the stored velocities. Without a body the velocity accessors use the stored
 * fields; with one they go to Box2D, converting between degrees here and radians there.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"

namespace lf {
namespace {

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (physics_) physics_->Leave(*this);
}

void Rigidbody2D::OnActivate() { Physics::Current().Join(*this); }

void Rigidbody2D::OnDeactivate() {
  if (physics_) physics_->Leave(*this);
}

void Rigidbody2D::MakeBody(b2World& world) {
  const Transform& t = transform();
  // The synced pose keeps the transform's own values, not what Placeable returns for the body.
  syncedPosition_ = t.Position().XY();
  syncedRotation_ = t.Rotation();
  b2BodyDef def;
  def.type = ToBox2D(bodyType_);
  def.position.Set(Placeable(syncedPosition_.x), Placeable(syncedPosition_.y));
  def.angle = PlaceableAngle(syncedRotation_) * kDeg2Rad;
  // A velocity may have been stored before the type became static, so the type is checked again
  // here.
  if (bodyType_ != RigidbodyType2D::Static) {
    def.linearVelocity.Set(Placeable(velocity_.x), Placeable(velocity_.y));
    def.angularVelocity = Placeable(angularVelocity_) * kDeg2Rad;
  }
  def.gravityScale = gravityScale;
  def.linearDamping = linearDamping;
  def.angularDamping = angularDamping;
  def.fixedRotation = freezeRotation;
  def.bullet = collisionDetection == CollisionDetectionMode2D::Continuous;
  body_ = world.CreateBody(&def);
}

// Without a body the type is just stored, for MakeBody to use. On a live body Box2D's SetType
// recomputes the mass from the fixtures, so massDirty_ marks this component's mass as still to be
// applied.
void Rigidbody2D::BodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (!body_ || body_->GetType() == ToBox2D(type)) return;
  body_->SetType(ToBox2D(type));
  massDirty_ = true;
}

Vector2 Rigidbody2D::Velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

// Box2D itself ignores a velocity set on a static body, so only the stored value needs the check.
void Rigidbody2D::Velocity(Vector2 value) {
  if (body_) {
    body_->SetLinearVelocity({Placeable(value.x), Placeable(value.y)});
  } else if (bodyType_ != RigidbodyType2D::Static) {
    velocity_ = value;
  }
}

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::AngularVelocity(float degreesPerSecond) {
  if (body_) {
    body_->SetAngularVelocity(Placeable(degreesPerSecond) * kDeg2Rad);
  } else if (bodyType_ != RigidbodyType2D::Static) {
    angularVelocity_ = degreesPerSecond;
  }
}

// The `true` wakes a sleeping body, which would otherwise ignore the push. An impulse of 6 on a
// dynamic body of mass 2 changes its velocity by 3 at once.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter({Placeable(force.x), Placeable(force.y)}, true);
  } else {
    body_->ApplyForceToCenter({Placeable(force.x), Placeable(force.y)}, true);
  }
}

void Rigidbody2D::Fields(FieldVisitor& v) {
  v("bodyType", bodyType_);
  v("gravityScale", gravityScale, {-100, 100});
  v("mass", mass, {1e-3, 1e4});
  v("linearDamping", linearDamping, {0, 1000});
  v("angularDamping", angularDamping, {0, 1000});
  v("freezeRotation", freezeRotation);
  v("collisionDetection", collisionDetection);
  // Read through the accessors, so that a live body reports its current velocity and not the
  // stored one.
  v.State("velocity", Velocity());
  v.State("angularVelocity", AngularVelocity());
}

}  // namespace lf
