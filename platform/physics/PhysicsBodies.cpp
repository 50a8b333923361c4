// Physics: colliders and bodies joining and leaving the Box2D world, and keeping them in step with
// their transforms.
#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"

namespace lf {
namespace {

// Below these a shape is degenerate for Box2D (a line being drawn starts at length 0).
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Compared with the true area, after the halving in Polygon.
constexpr float kMinPolygonArea = 1e-6f;
constexpr float kMinRadius = 0.5f * b2_linearSlop;
// With Box2D's default slop of 0.005, segments up to that length are dropped, and circles up to a
// radius of 0.0025.
constexpr float kMinSegment = b2_linearSlop;

// A shape's point that Box2D can hold: a number, inside the world's edge.
bool Holdable(float x, float y) { return std::abs(x) <= kWorldEdge && std::abs(y) <= kWorldEdge; }

}  // namespace

float Placeable(float value) {
  // Tested first because clamp lets a NaN through: its comparisons are all false. Infinities do
  // stop at the edge.
  if (std::isnan(value)) return 0;
  return std::clamp(value, -kWorldEdge, kWorldEdge);
}

float PlaceableAngle(float degrees) {
  // fmod of an infinity is NaN, so infinities go to 0 here as well. Otherwise the sign is kept:
  // 725 becomes 5 and -370 becomes -10.
  if (!std::isfinite(degrees)) return 0;
  return std::fmod(degrees, 360.0f);
}

// Removes in constant time by moving the last entry into the hole, so the order of the list is not
// kept: taking A out of [A, B, C] leaves [C, B] with C's slot_ at 0. A loop by index must look at
// the same slot again after a removal. The item's slot_ must be current on entry.
template <class T>
void Physics::SwapRemove(std::vector<T*>& list, T& item) {
  assert(item.slot_ < list.size() && list[item.slot_] == &item);
  T* last = list.back();
  list[item.slot_] = last;
  last->slot_ = item.slot_;
  list.pop_back();
}

// Turns a collider's shapes into fixtures on its body, each with a box in its layer's tree.
class Physics::Sink final : public ShapeSink {
 public:
  Sink(Physics& physics, Collider2D& collider) : physics_(physics), collider_(collider) {
    def_.friction = collider.Friction();
    def_.restitution = collider.Bounciness();
    // A placeholder that spreads mass by area; ApplyMass scales the total to the Rigidbody2D's
    // mass.
    def_.density = 1;
    def_.isSensor = collider.isTrigger;
    // ColliderOf reads this back in the contact hooks, so a collider must not go away before its
    // fixtures do.
    def_.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
  }

  void Polygon(const Vector2* points, int count) override {
    assert(count <= kMaxPolygonVertices);
    // Box2D welds close points and needs three left with an area; it asserts otherwise.
    b2Vec2 welded[kMaxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      b2Vec2 p(points[i].x, points[i].y);
      // One point that cannot be held drops the whole polygon, not just that corner.
      if (!Holdable(p.x, p.y)) return;
      bool unique = std::none_of(welded, welded + n, [&](const b2Vec2& q) {
        return b2DistanceSquared(p, q) < kWeldDistance * kWeldDistance;
      });
      if (unique) welded[n++] = p;
    }
    if (n < 3) return;
    float area = 0;
    // Twice the signed area: a unit square sums to 2 or -2 depending on its winding, and the
    // absolute value below accepts both.
    for (int i = 0; i < n; ++i) area += b2Cross(welded[i], welded[(i + 1) % n]);
    if (!(std::abs(area) * 0.5f > kMinPolygonArea)) return;
    b2PolygonShape shape;
    shape.Set(welded, n);
    Add(shape);
  }

  void Circle(Vector2 center, float radius) override {
    // The comparisons are negated so that a NaN radius fails them as well.
    if (!(radius > kMinRadius) || !(radius <= kWorldEdge) || !Holdable(center.x, center.y)) return;
    b2CircleShape shape;
    shape.m_p.Set(center.x, center.y);
    shape.m_radius = radius;
    Add(shape);
  }

  void Segment(Vector2 a, Vector2 b) override {
    if (!Holdable(a.x, a.y) || !Holdable(b.x, b.y)) return;
    b2Vec2 v1(a.x, a.y), v2(b.x, b.y);
    if (!(b2DistanceSquared(v1, v2) > kMinSegment * kMinSegment)) return;
    b2EdgeShape shape;
    shape.SetTwoSided(v1, v2);
    Add(shape);
  }

 private:
  void Add(const b2Shape& shape) {
    def_.shape = &shape;
    // Box2D clones the shape, so the caller's local one may go out of scope afterwards.
    b2Fixture* fixture = collider_.body_->CreateFixture(&def_);
    const int layer = collider_.layer_;
    // Child 0 covers the whole shape, since circles, polygons and single edges have one child
    // each.
    int proxy = physics_.trees_[layer].CreateProxy(fixture->GetAABB(0), fixture);
    ++physics_.treeSizes_[layer];
    collider_.pieces_.push_back({fixture, proxy});
  }

  Physics& physics_;
  Collider2D& collider_;
  b2FixtureDef def_;
};

// ---- Colliders -------------------------------------------------------------------------------

void Physics::Join(Collider2D& c) {
  // Nothing is built yet: a Rigidbody2D that joins before the next FlushPending is then found by
  // Build, whichever of the two was activated first.
  assert(c.stage_ == Collider2D::Stage::Out);
  c.physics_ = this;
  c.stage_ = Collider2D::Stage::Pending;
  pending_.push_back(&c);
}

void Physics::Leave(Collider2D& c) {
  if (c.stage_ == Collider2D::Stage::Pending) {
    std::erase(pending_, &c);
  } else if (c.stage_ == Collider2D::Stage::Built) {
    Unbuild(c);
  }
  // Unbuild has already reset both fields; these lines serve the pending case.
  c.stage_ = Collider2D::Stage::Out;
  c.physics_ = nullptr;
}

void Physics::FlushPending() {
  if (pending_.empty()) return;
  std::vector<Collider2D*> pending;
  // The list is emptied at once, and each collider taken from it ends up either Built or Out.
  pending.swap(pending_);
  for (Collider2D* c : pending) {
    if (c->ActiveAndEnabled()) {
      Build(*c);
    } else {
      // Destroyed before it joined: it never will.
      c->stage_ = Collider2D::Stage::Out;
      c->physics_ = nullptr;
    }
  }
}

void Physics::Build(Collider2D& c) {
  GameObject& o = c.gameObject();
  Rigidbody2D* rb = o.GetComponent<Rigidbody2D>();
  // A Rigidbody2D that is not in the world counts as none, and the collider gets a static body of
  // its own.
  if (rb && !rb->body_) rb = nullptr;
  c.layer_ = o.Layer();
  if (rb) {
    c.body_ = rb->body_;
    c.rigidbody_ = rb;
    // The new fixtures make Box2D recompute the body's mass from density, so the given mass must
    // be applied again.
    rb->massDirty_ = true;
  } else {
    const Transform& t = o.transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    // Kept as the transform gave them, before Placeable. SyncColliders compares them with the
    // transform, and a clamped value would make an object beyond the world's edge look moved at
    // every step.
    c.placedPosition_ = t.Position().XY();
    c.placedRotation_ = t.Rotation();
    def.position.Set(Placeable(c.placedPosition_.x), Placeable(c.placedPosition_.y));
    def.angle = PlaceableAngle(c.placedRotation_) * kDeg2Rad;
    c.body_ = b2_->CreateBody(&def);
    c.rigidbody_ = nullptr;
  }
  c.stage_ = Collider2D::Stage::Built;
  c.slot_ = built_.size();
  built_.push_back(&c);
  // Sink::Add uses body_ and layer_, so both must be set by now.
  MakePieces(c);
  if (!rb) WakeAround(c);
}

void Physics::Unbuild(Collider2D& c) {
  assert(c.stage_ == Collider2D::Stage::Built);
  // Must come before DestroyBody: it destroys the fixtures one by one through body_ and takes
  // their boxes out of the tree.
  DropPieces(c);
  if (c.rigidbody_) {
    c.rigidbody_->massDirty_ = true;
  } else {
    // Without a Rigidbody2D the body was made by Build for this collider alone, so it goes too.
    b2_->DestroyBody(c.body_);
  }
  c.body_ = nullptr;
  c.rigidbody_ = nullptr;
  SwapRemove(built_, c);
  c.stage_ = Collider2D::Stage::Out;
  c.physics_ = nullptr;
}

void Physics::MakePieces(Collider2D& c) {
  Vector3 scale = c.transform().LossyScale();
  // The values the shapes are made from are recorded so that SyncColliders can tell when they are
  // out of date. A collider whose shapes are all degenerate stays Built with no pieces.
  c.builtScale_ = {scale.x, scale.y};
  c.builtOffset_ = c.offset;
  c.builtTrigger_ = c.isTrigger;
  c.builtMaterial_ = c.material;
  Sink sink(*this, c);
  c.BuildShapes(sink, c.builtScale_);
}

void Physics::DropPieces(Collider2D& c, bool reshaping) {
  // Destroying a touching fixture ends its contacts (EndTouch) and wakes what rested on it.
  reshaping_ = reshaping ? &c : nullptr;
  for (const Collider2D::Piece& piece : c.pieces_) {
    // layer_ must still name the tree the proxies were made in, so a caller changes it only after
    // this.
    trees_[c.layer_].DestroyProxy(piece.proxy);
    --treeSizes_[c.layer_];
    c.body_->DestroyFixture(piece.fixture);
  }
  reshaping_ = nullptr;
  c.pieces_.clear();
}

void Physics::MoveProxies(Collider2D& c, Vector2 displacement) {
  for (const Collider2D::Piece& piece : c.pieces_) {
    // The box is the fixture's own, so the body must have been moved first. The displacement lets
    // the tree stretch the stored box in the direction of travel.
    trees_[c.layer_].MoveProxy(piece.proxy, piece.fixture->GetAABB(0),
                               {displacement.x, displacement.y});
  }
}

void Physics::ChangeLayer(Collider2D& c, int layer) {
  // The fixtures are kept and only their tree entries move, so contacts the new layer still allows
  // go on without a new begin.
  for (Collider2D::Piece& piece : c.pieces_) {
    trees_[c.layer_].DestroyProxy(piece.proxy);
    --treeSizes_[c.layer_];
    piece.proxy = trees_[layer].CreateProxy(piece.fixture->GetAABB(0), piece.fixture);
    ++treeSizes_[layer];
  }
  c.layer_ = layer;
  // Makes Box2D ask ShouldCollide again at its next step, which reads the layer_ set just above.
  for (const Collider2D::Piece& piece : c.pieces_) piece.fixture->Refilter();
}

void Physics::WakeAround(const Collider2D& c) {
  // Box2D does not wake a resting body when a static shape moves from under it or appears
  // where it rests: wake what touched the shape, and what its new place overlaps.
  for (b2ContactEdge* edge = c.body_->GetContactList(); edge; edge = edge->next) {
    edge->other->SetAwake(true);
  }
  if (c.pieces_.empty()) return;
  b2AABB box = c.pieces_.front().fixture->GetAABB(0);
  for (const Collider2D::Piece& piece : c.pieces_) box.Combine(piece.fixture->GetAABB(0));
  struct Waker final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  b2_->QueryAABB(&waker, box);
}

void Physics::SyncColliders() {
  for (std::size_t i = 0; i < built_.size();) {
    Collider2D& c = *built_[i];
    if (!c.ActiveAndEnabled()) {
      // Destroyed this frame: out of the world now, though it is removed at the frame's end.
      Unbuild(c);  // moves another collider into slot i
      continue;
    }
    ++i;
    const Transform& t = c.transform();
    Vector3 scale3 = t.LossyScale();
    Vector2 scale{scale3.x, scale3.y};
    // Game code may write these fields directly; comparing them here is what makes a change take
    // effect. The trigger flag and the material are in the list because Sink copies them into the
    // fixtures.
    bool reshape = scale != c.builtScale_ || c.offset != c.builtOffset_ ||
                   c.isTrigger != c.builtTrigger_ || c.material != c.builtMaterial_ ||
                   c.ShapeChanged();
    bool moved = false;
    // A collider on a Rigidbody2D is moved with its body, in SyncBodies.
    if (!c.rigidbody_) {
      Vector2 position = t.Position().XY();
      float rotation = t.Rotation();
      if (position != c.placedPosition_ || rotation != c.placedRotation_) {
        c.body_->SetTransform({Placeable(position.x), Placeable(position.y)},
                              PlaceableAngle(rotation) * kDeg2Rad);
        c.placedPosition_ = position;
        c.placedRotation_ = rotation;
        moved = true;
        // A reshape makes new proxies below, so there is nothing to move. The displacement is zero
        // because this is a jump, not motion to look ahead along.
        if (!reshape) MoveProxies(c, {});
      }
    }
    int layer = c.gameObject().Layer();
    if (reshape) {
      // The flag makes EndTouch carry the touching pairs over. The old layer_ is still needed
      // here, so the new one is set only on the next line.
      DropPieces(c, true);
      c.layer_ = layer;
      MakePieces(c);
      if (c.rigidbody_) c.rigidbody_->massDirty_ = true;
    } else if (layer != c.layer_) {
      ChangeLayer(c, layer);
    }
    // Done last, so that the box it wakes by belongs to the new place and shape.
    if ((moved || reshape) && !c.rigidbody_) WakeAround(c);
  }
}

void Physics::SyncTransforms() {
  // The order of the passes matters. Bodies leave first, which sends their colliders back to
  // pending for FlushPending to settle in the same call. SyncColliders precedes SyncBodies because
  // a rebuild marks the mass dirty and SyncBodies applies it. Hinges come last, since Hold takes
  // the pivot from the transform and needs the body to stand there already.
  for (std::size_t i = 0; i < bodies_.size();) {
    Rigidbody2D& rb = *bodies_[i];
    if (rb.ActiveAndEnabled()) {
      ++i;
    } else {
      Leave(rb);  // destroyed this frame; moves another body into slot i
    }
  }
  FlushPending();
  SyncColliders();
  SyncBodies();
  SyncHinges();
}

// ---- Bodies ----------------------------------------------------------------------------------

void Physics::Join(Rigidbody2D& rb) {
  assert(!rb.body_);
  rb.physics_ = this;
  rb.MakeBody(*b2_);
  rb.slot_ = bodies_.size();
  bodies_.push_back(&rb);
  rb.massDirty_ = true;
  // Colliders built earlier on static bodies of their own move over to this one. It needs body_
  // set, or Rehome would treat the object as having no body.
  Rehome(rb.gameObject());
}

void Physics::Leave(Rigidbody2D& rb) {
  if (rb.body_) {
    b2Body* body = rb.body_;
    b2Vec2 v = body->GetLinearVelocity();
    // The speeds are saved in the component, the turn in degrees per second, because the body that
    // holds them is about to be destroyed.
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = body->GetAngularVelocity() * kRad2Deg;
    // Cleared before Rehome, which then sees the object as bodiless and takes its colliders off.
    // They still destroy their fixtures through their own body_, so the b2Body must live until
    // after that.
    rb.body_ = nullptr;
    Rehome(rb.gameObject());
    // Box2D would free the joints with the body and leave their hinges pointing at them.
    for (HingeJoint2D* h : hinges_) {
      if (h->rigidbody_ == &rb) Release(*h);
    }
    b2_->DestroyBody(body);
    SwapRemove(bodies_, rb);
  }
  rb.physics_ = nullptr;
}

void Physics::Rehome(GameObject& object) {
  Rigidbody2D* rb = object.GetComponent<Rigidbody2D>();
  if (rb && !rb->body_) rb = nullptr;
  for (Collider2D* c : object.GetComponents<Collider2D>()) {
    if (c->stage_ != Collider2D::Stage::Built || c->rigidbody_ == rb) continue;
    // Unbuild leaves the collider Out, as Join requires. This is no reshape, so its contacts end
    // and will begin anew if it touches again.
    Unbuild(*c);
    Join(*c);
  }
}

void Physics::ApplyMass(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  rb.massDirty_ = false;
  rb.appliedMass_ = rb.mass;
  // Back to the mass the shapes give at density 1, so that a repeated call does not scale an
  // already scaled value.
  body->ResetMassData();
  // A mass of 0, below 0 or NaN leaves the body with what its shapes give.
  if (!(rb.mass > 0) || body->GetType() != b2_dynamicBody) return;
  // Keep the shapes' centre and the distribution of their inertia; scale to the given mass.
  b2MassData data;
  body->GetMassData(&data);
  // Box2D states inertia about the body's origin, so the centre's share (mass times squared
  // distance) is taken off, the rest scaled, and the share for the new mass added. A 2 by 1 box
  // centred at (1, 0) has mass 2 and inertia 2.83, of which 0.83 is central; for mass 6 that
  // becomes 2.5, and 8.5 is handed over.
  float centre2 = b2Dot(data.center, data.center);
  float central = data.I - data.mass * centre2;
  float scaled = data.mass > 0 ? central * (rb.mass / data.mass) : 0;
  // Inertia near 0 goes in as plain 0: Box2D asserts that a positive value is still positive after
  // it subtracts the centre's share.
  data.I = scaled > b2_epsilon ? scaled + rb.mass * centre2 : 0;
  data.mass = rb.mass;
  body->SetMassData(&data);
}

void Physics::SyncBodies() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    body->SetGravityScale(rb->gravityScale);
    body->SetLinearDamping(rb->linearDamping);
    body->SetAngularDamping(rb->angularDamping);
    if (body->IsFixedRotation() != rb->freezeRotation) {
      body->SetFixedRotation(rb->freezeRotation);  // resets the mass
      rb->massDirty_ = true;
    }
    // Box2D still turns a body with fixed rotation by an angular velocity it is given.
    if (rb->freezeRotation) body->SetAngularVelocity(0);
    bool bullet = rb->collisionDetection == CollisionDetectionMode2D::Continuous;
    if (body->IsBullet() != bullet) body->SetBullet(bullet);
    // After the fixed rotation above, which may have reset the mass in this very pass.
    if (rb->massDirty_ || rb->mass != rb->appliedMass_) ApplyMass(*rb);

    const Transform& t = rb->transform();
    Vector2 position = t.Position().XY();
    float rotation = t.Rotation();
    // The synced values are what WriteBack last left in the transform, so a difference means that
    // something else has written to it since.
    if (position != rb->syncedPosition_ || rotation != rb->syncedRotation_) {
      body->SetTransform({Placeable(position.x), Placeable(position.y)},
                         PlaceableAngle(rotation) * kDeg2Rad);
      // SetTransform does not wake a body, and one put into mid-air must start to fall.
      body->SetAwake(true);
      rb->syncedPosition_ = position;
      rb->syncedRotation_ = rotation;
      for (Collider2D* c : rb->gameObject().GetComponents<Collider2D>()) {
        if (c->rigidbody_ == rb) MoveProxies(*c, {});
      }
    }
  }
}

void Physics::WriteBack() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (body->GetType() == b2_staticBody || !body->IsAwake()) continue;
    Transform& t = rb->transform();
    b2Vec2 p = body->GetPosition();
    // Taken before syncedPosition_ is overwritten below.
    Vector2 displacement = Vector2{p.x, p.y} - rb->syncedPosition_;
    // Physics is flat, so the object's own z is kept.
    t.Position({p.x, p.y, t.Position().z});
    float degrees = body->GetAngle() * kRad2Deg;
    // Rounding through radians must not turn a body that did not rotate.
    if (std::abs(degrees - rb->syncedRotation_) > 1e-4f) t.Rotation(degrees);
    // Read back from the transform instead of copied from p: a parent's transform may round the
    // value, and SyncBodies compares exactly, so it would take the difference for a move by game
    // code.
    rb->syncedPosition_ = t.Position().XY();
    rb->syncedRotation_ = t.Rotation();
    for (Collider2D* c : rb->gameObject().GetComponents<Collider2D>()) {
      if (c->rigidbody_ == rb) MoveProxies(*c, displacement);
    }
  }
}

// ---- Hinges ---------------------------------------------------------------------------------

void Physics::Join(HingeJoint2D& h) {
  // No joint yet; SyncHinges makes it once the object's body is in the world, so the order of
  // activation does not matter.
  h.physics_ = this;
  hinges_.push_back(&h);
}

void Physics::Leave(HingeJoint2D& h) {
  Release(h);
  std::erase(hinges_, &h);
  h.physics_ = nullptr;
}

void Physics::Hold(HingeJoint2D& h, Rigidbody2D& rb) {
  Vector2 pivot = h.transform().TransformPoint({h.anchor.x, h.anchor.y, 0}).XY();
  b2BodyDef groundDef;
  groundDef.position.Set(Placeable(pivot.x), Placeable(pivot.y));
  h.ground_ = b2_->CreateBody(&groundDef);
  b2RevoluteJointDef def;
  // Takes the local anchors and the reference angle from where both bodies are now, so the joint
  // angle starts at 0. With the ground as the first body, the angle is the object's turn relative
  // to it.
  def.Initialize(h.ground_, rb.body_, h.ground_->GetPosition());
  h.joint_ = static_cast<b2RevoluteJoint*>(b2_->CreateJoint(&def));
  h.rigidbody_ = &rb;
  rb.body_->SetAwake(true);
}

void Physics::Release(HingeJoint2D& h) {
  if (!h.joint_) return;
  // The joint goes before its ground body, because Box2D frees a body's joints along with it and
  // joint_ would then dangle.
  b2_->DestroyJoint(h.joint_);
  b2_->DestroyBody(h.ground_);
  // body_ is already null when the release comes from Leave(Rigidbody2D&), and that body is about
  // to be destroyed anyway.
  if (h.rigidbody_->body_) h.rigidbody_->body_->SetAwake(true);
  h.joint_ = nullptr;
  h.ground_ = nullptr;
  h.rigidbody_ = nullptr;
}

void Physics::SyncHinges() {
  for (HingeJoint2D* h : hinges_) {
    if (!h->joint_) {
      Rigidbody2D* rb = h->gameObject().GetComponent<Rigidbody2D>();
      // The hinge stays listed and is tried again at the next sync.
      if (!rb || !rb->body_) continue;
      Hold(*h, *rb);
    }
    float lower = PlaceableAngle(h->lowerAngle) * kDeg2Rad;
    float upper = PlaceableAngle(h->upperAngle) * kDeg2Rad;
    h->joint_->EnableLimit(h->useLimits);
    // Box2D asserts that the lower limit is not above the upper, so the two are sorted: 30 and -30
    // allow -30 to 30. Setting them at each sync lets edits reach a joint that is already holding.
    if (h->useLimits) h->joint_->SetLimits(std::min(lower, upper), std::max(lower, upper));
  }
}

}  // namespace lf
