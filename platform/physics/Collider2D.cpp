/*
 * Connects a collider component to the physics world: it joins on activation and leaves on
 * deactivation. Shapes may still be pending after joining, so the queries for body, bounds and
 * points flush first and then read pieces_, the fixtures that make up this collider.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/object/Field.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace lf {

// Covers a collider freed while still joined, so that physics keeps no pointer to it.
Collider2D::~Collider2D() {
  if (physics_) physics_->Leave(*this);
}

void Collider2D::OnActivate() { Physics::Current().Join(*this); }

void Collider2D::OnDeactivate() {
  if (physics_) physics_->Leave(*this);
}

// Relies on the fixture's user data holding the collider's address; any other value there would
// make the cast invalid.
Collider2D* Collider2D::Of(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (stage_ == Stage::Pending) physics_->FlushPending();
  return rigidbody_;
}

float Collider2D::Friction() const {
  return material ? material->friction : PhysicsMaterial2D::kDefaultFriction;
}

float Collider2D::Bounciness() const {
  return material ? material->bounciness : PhysicsMaterial2D::kDefaultBounciness;
}

// Merges the boxes of all pieces in world space; without pieces the result stays as constructed.
Bounds2D Collider2D::Bounds() const {
  if (stage_ == Stage::Pending) physics_->FlushPending();
  Bounds2D bounds;
  for (const Piece& piece : pieces_) {
    const b2Shape& shape = *piece.fixture->GetShape();
    b2AABB box;
    shape.ComputeAABB(&box, body_->GetTransform(), 0);
    // Polygons and segments carry a thin skin (Box2D's polygon radius) that is not their size.
    float skin = shape.GetType() == b2Shape::e_circle ? 0 : shape.m_radius;
    Vector2 lo{box.lowerBound.x + skin, box.lowerBound.y + skin};
    Vector2 hi{box.upperBound.x - skin, box.upperBound.y - skin};
    if (bounds.Empty()) {
      bounds = {lo, hi};
    } else {
      bounds.min = {std::min(bounds.min.x, lo.x), std::min(bounds.min.y, lo.y)};
      bounds.max = {std::max(bounds.max.x, hi.x), std::max(bounds.max.y, hi.y)};
    }
  }
  return bounds;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (stage_ == Stage::Pending) physics_->FlushPending();
  for (const Piece& piece : pieces_) {
    if (piece.fixture->TestPoint({point.x, point.y})) return true;
  }
  return false;
}

// The body's contacts also include those of other colliders on it, so each is matched against this
// collider's own pieces. Box2D keeps a contact while bounding boxes overlap, hence the IsTouching
// test. Sensors and inactive colliders do not count as solid.
bool Collider2D::TouchingSolid() const {
  if (!body_) return false;
  for (const b2ContactEdge* edge = body_->GetContactList(); edge; edge = edge->next) {
    const b2Contact* contact = edge->contact;
    if (!contact->IsTouching()) continue;
    for (const Piece& piece : pieces_) {
      const b2Fixture* other = contact->GetFixtureA() == piece.fixture   ? contact->GetFixtureB()
                               : contact->GetFixtureB() == piece.fixture ? contact->GetFixtureA()
                                                                         : nullptr;
      if (other && !other->IsSensor() &&
          Collider2D::Of(const_cast<b2Fixture*>(other))->ActiveAndEnabled())
        return true;
    }
  }
  return false;
}

void Collider2D::Fields(FieldVisitor& v) {
  v("isTrigger", isTrigger);
  v("offset", offset);
  v("material", material);
  v.State("enabled", Enabled());
}

}  // namespace lf
