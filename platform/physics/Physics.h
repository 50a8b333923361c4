// 2D physics over Box2D: bodies, colliders and trigger areas of live objects, simulated in fixed
// steps; contact and trigger events are buffered during a step and delivered after it.
//
// Each step: colliders that joined since the last one are built, static colliders follow their
// transforms, bodies follow transforms that game code wrote, Box2D steps, bodies write their
// poses back, and the step's events are delivered to the components of both objects:
//  - contact begin, once when two solid colliders start touching (a collider rebuilt for a new
//    scale or size, as a stroke being drawn is, carries on the contacts it had);
//  - trigger enter, once when a collider starts overlapping a trigger (either may be the trigger);
//  - contact stay, at every later step while two solid colliders touch (not in the step of their
//    contact begin).
// Events are delivered in the order Box2D reported them, stays last, each to the first object
// and then to the second. Handlers may destroy, create, reparent, enable and disable: what
// touched in the step is still told to both sides (a handler may check whether the other is being
// destroyed), while an object destroyed or deactivated by then hears nothing more. Two colliders
// touch only when the collision matrix lets their layers and at least one of them is on a dynamic
// body (static and kinematic colliders touch nothing static or kinematic).
//
// A one-way collider (Collider2D::oneWay) lets through what meets it other than from above: the
// pair's contact is switched off at every step until they part, and they hear nothing of it. A
// yielding collider (Collider2D::yielding) does the same with what it begins to touch already
// deep inside it: something moved onto it, not something that arrived.
//
// Hinges take hold after the bodies have followed their transforms, at the start of a step.
//
// Line casts see the world as the last step left it, with colliders that joined since and
// without those that left. They hit trigger areas too unless queriesHitTriggers is cleared.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Field.h"
#include "platform/object/Ref.h"

class b2Contact;
class b2DynamicTree;
class b2Fixture;
class b2World;

namespace lf {

// What Box2D is handed, which aborts on a value it cannot hold: a coordinate, speed or force
// that is not a number becomes 0, one beyond the world's edge stops at it; an angle in degrees
// is taken modulo a turn.
inline constexpr float kWorldEdge = 1e6f;
float Placeable(float value);
float PlaceableAngle(float degrees);

class Collider2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class Transform;
class World;

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // valid for this frame
  Vector2 point;                   // world
  Vector2 normal;                  // the surface normal at the point
  float fraction = 0;              // along start..end
  float distance = 0;              // from start, world units

  GameObject& gameObject() const;
  Transform& transform() const;
};

class Physics {
 public:
  static constexpr double kFixedStep = 0.02;
  // A frame catches up at most this many steps (one second); time beyond is dropped, so that a
  // long stall or a huge frame time cannot hold a frame for ever.
  static constexpr int kMaxStepsPerFrame = 50;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr LayerMask kAllLayers{0xFFFFFFFFu};

  // Casts hit trigger areas as well as solid colliders (the usual default).
  bool queriesHitTriggers = true;

  explicit Physics(World& world);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Runs as many fixed steps as the time accumulated allows; after each step, delivers the
  // contact-begin, contact-stay and trigger-enter events of that step. A delta that is not a
  // number or is below zero adds nothing.
  // A scene starts on a whole step: the time left over from the scene before is dropped, so that
  // a level plays the same whatever was played before it in the run.
  void RestartSteps() { accumulator_ = 0; }
  void Simulate(double delta);

  // Brings the world to the transforms now, as the start of a step does: new colliders join,
  // static colliders and bodies move to where game code put them.
  void SyncTransforms();

  // The first collider in `mask` along the segment from `start` to `end`. A start inside a
  // collider reports that collider, at fraction 0 with the normal against the cast.
  std::optional<RaycastHit2D> Linecast(Vector2 start, Vector2 end, LayerMask mask = kAllLayers);

  Vector2 Gravity() const;
  void Gravity(Vector2 value);

  static Physics& Current();

 private:
  friend class Collider2D;
  friend class HingeJoint2D;
  friend class Rigidbody2D;
  class Hooks;
  class Sink;
  struct Event;

  // Colliders: joined (pending) on activation, built before the next step or cast.
  void Join(Collider2D& c);
  void Leave(Collider2D& c);
  void FlushPending();
  void Build(Collider2D& c);
  void Unbuild(Collider2D& c);
  void MakePieces(Collider2D& c);
  void DropPieces(Collider2D& c, bool reshaping = false);
  void SyncColliders();
  void MoveProxies(Collider2D& c, Vector2 displacement);
  void ChangeLayer(Collider2D& c, int layer);
  void WakeAround(const Collider2D& c);

  // Bodies: in the world while the Rigidbody2D is active.
  void Join(Rigidbody2D& rb);
  void Leave(Rigidbody2D& rb);
  // The object's colliders that are built on another body than theirs go back to pending.
  void Rehome(GameObject& object);
  void SyncBodies();
  void ApplyMass(Rigidbody2D& rb);
  void WriteBack();

  // Hinges: in the world while active, holding once their object's body is in it too.
  void Join(HingeJoint2D& h);
  void Leave(HingeJoint2D& h);
  void Hold(HingeJoint2D& h, Rigidbody2D& rb);
  void Release(HingeJoint2D& h);
  void SyncHinges();

  template <class T>
  static void SwapRemove(std::vector<T*>& list, T& item);

  // Events.
  void Step();
  void BeginTouch(b2Contact* contact);
  void EndTouch(b2Contact* contact);
  void PreSolve(b2Contact* contact);
  static bool LetsThrough(b2Contact* contact);
  void ForgetCarried();
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
  void CollectStays();
  void Deliver();

  World& world_;
  double accumulator_ = 0;
  std::unique_ptr<b2World> b2_;
  std::unique_ptr<Hooks> hooks_;
  // One query tree per layer, holding the boxes of that layer's shapes only.
  std::unique_ptr<b2DynamicTree[]> trees_;
  std::array<int, 32> treeSizes_{};
  std::vector<Collider2D*> pending_;
  std::vector<Collider2D*> built_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<HingeJoint2D*> hinges_;
  // Touching fixture pairs per collider pair (by instance ids): a collider of several shapes
  // begins a contact once, and a collider whose shapes are rebuilt (a new scale, a new size)
  // carries its contacts over instead of beginning them again.
  struct Touch {
    int fixtures = 0;
    bool carried = false;  // its shapes were rebuilt; touching again in the next step continues it
    bool trigger = false;
    bool passing = false;  // through a one-way collider: no contact, no events
  };
  std::map<std::pair<std::uint64_t, std::uint64_t>, Touch> touching_;
  const Collider2D* reshaping_ = nullptr;
  std::vector<Event> events_;
};

// Casts on the running game's physics.
struct Physics2D {
  static std::optional<RaycastHit2D> Linecast(Vector2 start, Vector2 end,
                                              LayerMask mask = Physics::kAllLayers) {
    return Physics::Current().Linecast(start, end, mask);
  }
};

}  // namespace lf
