// Colliders: the shapes an object takes part in physics with, solid or as a trigger area.
//
// A collider on an object that has an active Rigidbody2D is part of that body. Without one it is
// static and follows its object's world transform: before every physics step its position,
// rotation and scale are compared with those it was built at, and it is moved or rebuilt.
// Colliders use their own object's body only; a collider on a child of a body's object is a
// static collider of its own.
//
// The object's layer is the collider's layer (for the collision matrix and line casts). Shape
// fields (size, radius, points, offset, isTrigger, material) may be changed at any time; the
// change takes effect before the next step. A collider added this frame joins the world before
// the next step or line cast, whichever comes first, so its fields may be set after AddComponent.
// Disabled colliders and colliders of inactive objects have no shapes in the world.
//
// A one-way collider is solid only to what comes down onto its top (its object's up side): a
// solid contact that begins from below, from a side, or with the other moving up out of its top
// is let through, with no contact events, until the two have parted. Code sets it (a component
// that owns the behaviour); it is not a content field.
//
// Content fields: "isTrigger", "offset" [x, y] (in the object's space, scaled with it),
// "material" (a PhysicsMaterial2D by name, or null).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

class b2Body;
class b2Fixture;

namespace lf {

class Physics;
class PhysicsMaterial2D;
class Rigidbody2D;

// An axis-aligned box in world units.
struct Bounds2D {
  Vector2 min{1, 1}, max{0, 0};  // empty until something is added

  bool Empty() const { return min.x > max.x || min.y > max.y; }
  Vector2 Center() const { return (min + max) * 0.5f; }
  Vector2 Size() const { return Empty() ? Vector2{} : max - min; }
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

// Receives a collider's shapes, in its object's space with the object's scale applied.
class ShapeSink {
 public:
  static constexpr int kMaxPolygonVertices = 8;

  // Convex, 3 to kMaxPolygonVertices points, either winding.
  virtual void Polygon(const Vector2* points, int count) = 0;
  virtual void Circle(Vector2 center, float radius) = 0;
  // A two-sided line segment.
  virtual void Segment(Vector2 a, Vector2 b) = 0;

 protected:
  ~ShapeSink() = default;
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vector2 offset;
  const PhysicsMaterial2D* material = nullptr;
  bool oneWay = false;
  // Moved into another collider (a stroke re-shaped under the finger), it lets what it now
  // overlaps through until they part rather than throwing it out (see Physics.h).
  bool yielding = false;

  // The body it is part of; none for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  float Friction() const;
  float Bounciness() const;

  // The world box of its shapes, as the physics world has them (the last step, or now for a
  // collider that has just joined); empty when it has none.
  Bounds2D Bounds() const;
  bool OverlapPoint(Vector2 point) const;
  // Whether one of its shapes touches a solid shape of another collider as the last step left
  // them, let through or not (two colliders touch as the physics world's header says: at least
  // one of them on a dynamic body).
  bool TouchingSolid() const;

  // The collider a fixture was built for (the physics world keeps it as the fixture's user data).
  static Collider2D* Of(b2Fixture* fixture);

  void Fields(FieldVisitor& v) override;

 protected:
  Collider2D() = default;
  ~Collider2D() override;

  // Gives its shapes, each point scaled by `scale` (the object's lossy scale).
  virtual void BuildShapes(ShapeSink& sink, Vector2 scale) = 0;
  // Whether its own shape fields differ from what the last BuildShapes used.
  virtual bool ShapeChanged() const = 0;

  static Vector2 Scaled(Vector2 p, Vector2 scale) { return {p.x * scale.x, p.y * scale.y}; }

 private:
  friend class Physics;

  void OnActivate() override;
  void OnDeactivate() override;

  enum class Stage { Out, Pending, Built };
  struct Piece {
    b2Fixture* fixture;
    int proxy;  // in the query tree of its layer
  };

  Physics* physics_ = nullptr;  // while pending or built
  Stage stage_ = Stage::Out;
  b2Body* body_ = nullptr;  // built: its own static body, or its rigidbody's
  Rigidbody2D* rigidbody_ = nullptr;
  std::vector<Piece> pieces_;
  std::size_t slot_ = 0;  // in the physics' list of built colliders
  int layer_ = 0;
  // What it was built with and where its own static body was last put.
  Vector2 builtScale_;
  Vector2 builtOffset_;
  bool builtTrigger_ = false;
  const PhysicsMaterial2D* builtMaterial_ = nullptr;
  Vector2 placedPosition_;
  float placedRotation_ = 0;
};

}  // namespace lf
