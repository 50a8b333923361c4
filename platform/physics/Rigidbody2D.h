// A body: puts its object's colliders under simulation as one rigid piece.
//
// Dynamic bodies fall and are pushed; kinematic bodies move by their velocity only and push
// dynamic ones; static bodies do not move. The body writes its pose back to the object's
// transform after every step; a transform written by game code between steps moves the body
// there (a teleport, the velocity kept) before the next one. The type may change at run time:
// becoming static zeroes the velocity (a body made dynamic again falls from rest), other changes
// keep it. Setting the velocity of a static body does nothing.
//
// Content fields: "bodyType" ("Dynamic", "Kinematic", "Static"), "gravityScale", "mass" (0: from
// the colliders' areas at density 1), "linearDamping", "angularDamping", "freezeRotation",
// "collisionDetection" ("Discrete", "Continuous": swept against every other body, so that a fast
// body does not pass through thin ones). Plain fields take effect at the next step.
#pragma once

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Field.h"

class b2Body;
class b2World;

namespace lf {

class Physics;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
  LF_COMPONENT(Rigidbody2D)

 public:
  float gravityScale = 1;
  float mass = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  bool freezeRotation = false;
  CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;

  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return bodyType_; }
  void BodyType(RigidbodyType2D type);
  Vector2 Velocity() const;  // world units per second
  void Velocity(Vector2 value);
  float AngularVelocity() const;  // degrees per second, counter-clockwise
  void AngularVelocity(float degreesPerSecond);
  // A force (applied over the next step) or an impulse (a change of momentum at once), through
  // the centre of mass; nothing while the body is out of the world.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

  void Fields(FieldVisitor& v) override;

 private:
  friend class Physics;

  void OnActivate() override;
  void OnDeactivate() override;
  void MakeBody(b2World& world);

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  // Kept while out of the world, and given to the body when it joins.
  Vector2 velocity_;
  float angularVelocity_ = 0;

  Physics* physics_ = nullptr;
  b2Body* body_ = nullptr;
  std::size_t slot_ = 0;  // in the physics' list of bodies
  bool massDirty_ = true;
  float appliedMass_ = -1;
  // The pose last written to (or read from) the transform.
  Vector2 syncedPosition_;
  float syncedRotation_ = 0;
};

}  // namespace lf

LF_ENUM_NAMES(lf::RigidbodyType2D, "Dynamic", "Kinematic", "Static");
LF_ENUM_NAMES(lf::CollisionDetectionMode2D, "Discrete", "Continuous");
