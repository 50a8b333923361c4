#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

#include "platform/content/Registry.h"
#include "platform/data/Project.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Contact.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lf {
namespace {

thread_local Physics* currentPhysics = nullptr;

// Orders the ids so that the pair has one key whichever fixture Box2D calls A: ids (7, 3) and (3,
// 7) both give {3, 7}.
std::pair<std::uint64_t, std::uint64_t> PairKey(const Collider2D& a, const Collider2D& b) {
  std::uint64_t x = a.InstanceId(), y = b.InstanceId();
  return x < y ? std::pair{x, y} : std::pair{y, x};
}

}  // namespace

// Box2D calls these from inside its step: they decide and record, and never call game code.
class Physics::Hooks final : public b2ContactFilter, public b2ContactListener {
 public:
  explicit Hooks(Physics& physics) : physics_(physics) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return physics_.ShouldCollide(a, b); }
  void BeginContact(b2Contact* contact) override { physics_.BeginTouch(contact); }
  void EndContact(b2Contact* contact) override { physics_.EndTouch(contact); }
  void PreSolve(b2Contact* contact, const b2Manifold*) override { physics_.PreSolve(contact); }

 private:
  Physics& physics_;
};

struct Physics::Event {
  enum class Kind { Begin, Trigger, Stay };

  Kind kind;
  Ref<Collider2D> a, b;  // fixture A's collider and fixture B's
  Vector2 point;
  Vector2 normal;            // from a towards b
  Vector2 relativeVelocity;  // b's minus a's

  static Event Of(Kind kind, b2Contact* contact);
  bool Pairs(const Collider2D& x, const Collider2D& y) const {
    return (a.get() == &x && b.get() == &y) || (a.get() == &y && b.get() == &x);
  }
};

Physics::Event Physics::Event::Of(Kind kind, b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Event e{kind, Collider2D::Of(fa), Collider2D::Of(fb), {}, {}, {}};
  if (kind == Kind::Trigger) return e;
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  int count = contact->GetManifold()->pointCount;
  b2Vec2 p(0, 0);
  for (int i = 0; i < count; ++i) p += manifold.points[i];
  if (count > 0) p *= 1.0f / static_cast<float>(count);
  b2Vec2 relative = fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                    fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
  e.point = {p.x, p.y};
  e.normal = {manifold.normal.x, manifold.normal.y};
  e.relativeVelocity = {relative.x, relative.y};
  return e;
}

Physics::Physics(World& world)
    : world_(world),
      b2_(std::make_unique<b2World>(
          b2Vec2(ProjectSettings::Current().gravity[0], ProjectSettings::Current().gravity[1]))),
      hooks_(std::make_unique<Hooks>(*this)),
      trees_(std::make_unique<b2DynamicTree[]>(ProjectSettings::kLayers)) {
  static_assert(ShapeSink::kMaxPolygonVertices == b2_maxPolygonVertices);
  b2_->SetContactFilter(hooks_.get());
  b2_->SetContactListener(hooks_.get());
  currentPhysics = this;
}

Physics::~Physics() {
  // The engine removes every object first; anything still here only forgets its world.
  for (Collider2D* c : pending_) {
    c->physics_ = nullptr;
    c->stage_ = Collider2D::Stage::Out;
  }
  for (Collider2D* c : built_) {
    c->physics_ = nullptr;
    c->stage_ = Collider2D::Stage::Out;
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
    c->pieces_.clear();
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
  }
  for (HingeJoint2D* h : hinges_) {
    h->physics_ = nullptr;
    h->joint_ = nullptr;
    h->ground_ = nullptr;
    h->rigidbody_ = nullptr;
  }
  b2_->SetContactListener(nullptr);
  if (currentPhysics == this) currentPhysics = nullptr;
}

Physics& Physics::Current() {
  assert(currentPhysics && "no physics: the engine is not running");
  return *currentPhysics;
}

Vector2 Physics::Gravity() const {
  b2Vec2 g = b2_->GetGravity();
  return {g.x, g.y};
}

void Physics::Gravity(Vector2 value) { b2_->SetGravity({value.x, value.y}); }

void Physics::Simulate(double delta) {
  // Written as a negation so that a NaN is turned away too; once added, it would stay in the
  // accumulator.
  if (!(delta > 0)) return;
  // The cap is 50 steps of 0.02, one second: a frame of 3 seconds runs 50 steps and drops the
  // rest. The small extra keeps rounding from costing the last step.
  accumulator_ = std::min(accumulator_ + delta, kMaxStepsPerFrame * kFixedStep + 1e-6);
  // The tolerance lets a sum that rounding left just under 0.02 still count as a step. A delta of
  // 0.05 from an empty accumulator runs two steps and leaves 0.01 for the next frame.
  while (accumulator_ + 1e-9 >= kFixedStep) {
    accumulator_ -= kFixedStep;
    Step();
  }
}

void Physics::Step() {
  SyncTransforms();
  b2_->Step(static_cast<float>(kFixedStep), kVelocityIterations, kPositionIterations);
  ForgetCarried();  // rebuilt shapes that do not touch again have let go
  // Poses reach the transforms before delivery, so handlers find the objects where the step left
  // them. CollectStays has to run before Deliver, as it reads this step's begin events to skip
  // their pairs.
  WriteBack();
  CollectStays();
  Deliver();
}

// ---- Events ----------------------------------------------------------------------------------

bool Physics::ShouldCollide(b2Fixture* a, b2Fixture* b) const {
  return ProjectSettings::Current().Collide(Collider2D::Of(a)->layer_, Collider2D::Of(b)->layer_);
}

void Physics::BeginTouch(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  const bool trigger = fa->IsSensor() || fb->IsSensor();
  Touch& touch = touching_[PairKey(*Collider2D::Of(fa), *Collider2D::Of(fb))];
  // A solid collider rebuilt as a trigger (or back) begins afresh.
  const bool fresh = touch.fixtures++ == 0 && !(touch.carried && touch.trigger == trigger);
  touch.carried = false;
  touch.trigger = trigger;
  if (fresh) touch.passing = !trigger && LetsThrough(contact);
  if (!fresh || touch.passing) return;
  events_.push_back(Event::Of(trigger ? Event::Kind::Trigger : Event::Kind::Begin, contact));
}

void Physics::EndTouch(b2Contact* contact) {
  const Collider2D* a = Collider2D::Of(contact->GetFixtureA());
  const Collider2D* b = Collider2D::Of(contact->GetFixtureB());
  auto it = touching_.find(PairKey(*a, *b));
  if (it == touching_.end() || --it->second.fixtures > 0) return;
  if (reshaping_ && (reshaping_ == a || reshaping_ == b)) {
    it->second.carried = true;
  } else {
    touching_.erase(it);
  }
}

// A one-way collider holds what arrives on its top face, not moving up; the rest passes. A
// yielding one lets through what it starts out deep inside.
bool Physics::LetsThrough(b2Contact* contact) {
  // Within about 60 degrees of straight up counts as the top face; a rise slower than this is
  // resting, not passing.
  constexpr float kTopFace = 0.5f;
  constexpr float kRising = 0.05f;
  // Bodies that meet by moving stop within a few of Box2D's slops of each other (continuous
  // collision sees to it for what is fast); deeper than this, one was put onto the other.
  constexpr float kPutInside = 6 * b2_linearSlop;
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const int count = contact->GetManifold()->pointCount;
  if (Collider2D::Of(fa)->yielding || Collider2D::Of(fb)->yielding) {
    for (int i = 0; i < count; ++i) {
      if (manifold.separations[i] < -kPutInside) return true;
    }
  }
  const bool aOneWay = Collider2D::Of(fa)->oneWay;
  if (!aOneWay && !Collider2D::Of(fb)->oneWay) return false;
  b2Fixture* platform = aOneWay ? fa : fb;
  b2Fixture* other = aOneWay ? fb : fa;
  b2Vec2 point = manifold.points[0];
  if (count == 2) point = 0.5f * (manifold.points[0] + manifold.points[1]);
  // The manifold's normal points from A to B; turn it to point from the platform outwards.
  const b2Vec2 outwards = aOneWay ? manifold.normal : -manifold.normal;
  const b2Vec2 up = platform->GetBody()->GetTransform().q.GetYAxis();
  const b2Vec2 rise = other->GetBody()->GetLinearVelocityFromWorldPoint(point) -
                      platform->GetBody()->GetLinearVelocityFromWorldPoint(point);
  return b2Dot(outwards, up) < kTopFace || b2Dot(rise, up) > kRising;
}

void Physics::PreSolve(b2Contact* contact) {
  const Collider2D* a = Collider2D::Of(contact->GetFixtureA());
  const Collider2D* b = Collider2D::Of(contact->GetFixtureB());
  if (!a->oneWay && !b->oneWay && !a->yielding && !b->yielding) return;
  auto it = touching_.find(PairKey(*a, *b));
  if (it != touching_.end() && it->second.passing) contact->SetEnabled(false);
}

void Physics::ForgetCarried() {
  // Count 0 after the step means that EndTouch carried the entry and no BeginTouch continued it.
  // Run before the step, this would lose the contacts being carried.
  std::erase_if(touching_, [](const auto& entry) { return entry.second.fixtures == 0; });
}

void Physics::CollectStays() {
  for (b2Contact* c = b2_->GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
    const Collider2D& a = *Collider2D::Of(c->GetFixtureA());
    const Collider2D& b = *Collider2D::Of(c->GetFixtureB());
    // Once per collider pair, and not in the step in which the pair began touching.
    bool seen = false;
    for (std::size_t i = 0; i < events_.size() && !seen; ++i) {
      seen = events_[i].kind != Event::Kind::Trigger && events_[i].Pairs(a, b);
    }
    if (!seen) events_.push_back(Event::Of(Event::Kind::Stay, c));
  }
}

void Physics::Deliver() {
  // Handlers may change the world, and through it the buffer: deliver from a copy. What touched
  // in the step is told to both sides even if a handler has since destroyed or disabled one of
  // them; an object destroyed or deactivated by then hears nothing more (its components are
  // inactive).
  std::vector<Event> events;
  events.swap(events_);
  auto deliver = [this](const Event& e, const Ref<Collider2D>& self, const Ref<Collider2D>& other,
                        Vector2 normal, Vector2 relativeVelocity) {
    // Contact needs references to both colliders, so if either Ref is empty neither side is told.
    if (!self || !other) return;
    Collider2D& mine = *self;
    Collider2D& theirs = *other;
    Contact contact{theirs, mine, e.point, normal, relativeVelocity};
    world_.ForEachActiveComponent(mine.gameObject(), [&](Component& c) {
      switch (e.kind) {
        case Event::Kind::Begin:
          c.OnContactBegin(contact);
          break;
        case Event::Kind::Stay:
          c.OnContactStay(contact);
          break;
        case Event::Kind::Trigger:
          c.OnTriggerEnter(theirs);
          break;
      }
    });
  };
  // The event runs from a to b, while Contact wants the normal from the other towards this one and
  // the other's velocity minus this one's. Say a floor is a and a ball falling at (0, -5) is b,
  // with normal (0, 1): the floor hears normal (0, -1) and velocity (0, -5), the ball hears (0, 1)
  // and (0, 5).
  for (const Event& e : events) {
    deliver(e, e.a, e.b, e.normal * -1.0f, e.relativeVelocity);
    deliver(e, e.b, e.a, e.normal, e.relativeVelocity * -1.0f);
  }
}

// ---- Small accessors -------------------------------------------------------------------------

GameObject& Contact::gameObject() const { return collider.gameObject(); }
Transform& Contact::transform() const { return collider.transform(); }
Rigidbody2D* Contact::rigidbody() const { return collider.attachedRigidbody(); }

// Needs a hit that names a collider; a default-constructed RaycastHit2D holds null.
GameObject& RaycastHit2D::gameObject() const { return collider->gameObject(); }
Transform& RaycastHit2D::transform() const { return collider->transform(); }

void RegisterPhysicsTypes() {
  Registry& r = Registry::Instance();
  r.Component<Rigidbody2D>();
  r.Component<BoxCollider2D>();
  r.Component<CircleCollider2D>();
  r.Component<PolygonCollider2D>();
  r.Component<EdgeCollider2D>();
  r.Component<HingeJoint2D>();
  r.Data<PhysicsMaterial2D>();
}

}  // namespace lf
