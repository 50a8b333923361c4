// Physics: line casts over the per-layer query trees, so that a cast walks only the shapes of
// the layers it can hit.
#include <box2d/box2d.h>

#include <bit>
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"

namespace lf {
namespace {

// A collider destroyed this frame keeps its shapes until the next step, but is not hit.
bool Hittable(b2Fixture* f, bool triggers) {
  return (triggers || !f->IsSensor()) && Collider2D::Of(f)->ActiveAndEnabled();
}

struct PointQuery {
  const b2DynamicTree* tree;
  b2Vec2 point;
  bool triggers;
  b2Fixture* found = nullptr;

  bool QueryCallback(int32 proxy) {
    auto* f = static_cast<b2Fixture*>(tree->GetUserData(proxy));
    if (Hittable(f, triggers) && f->TestPoint(point)) found = f;
    return found == nullptr;
  }
};

struct RayQuery {
  const b2DynamicTree* tree = nullptr;
  bool triggers;
  b2Fixture* found = nullptr;
  b2RayCastOutput hit{};

  // Returns the fraction the cast is clipped to; the tree then skips what lies beyond.
  float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
    auto* f = static_cast<b2Fixture*>(tree->GetUserData(proxy));
    b2RayCastOutput out;
    if (!Hittable(f, triggers) || !f->RayCast(&out, input, 0)) return input.maxFraction;
    found = f;
    hit = out;
    return out.fraction;
  }
};

}  // namespace

std::optional<RaycastHit2D> Physics::Linecast(Vector2 start, Vector2 end, LayerMask mask) {
  FlushPending();
  std::uint32_t layers = mask.bits;
  for (std::uint32_t bits = layers; bits; bits &= bits - 1) {
    if (treeSizes_[std::countr_zero(bits)] == 0) layers &= ~(bits & -bits);
  }
  if (!layers) return std::nullopt;

  const Vector2 delta = end - start;
  const float length = delta.Magnitude();
  PointQuery inside{nullptr, {start.x, start.y}, queriesHitTriggers};
  const b2AABB point{inside.point, inside.point};
  for (std::uint32_t bits = layers; bits && !inside.found; bits &= bits - 1) {
    inside.tree = &trees_[std::countr_zero(bits)];
    inside.tree->Query(&inside, point);
  }
  if (inside.found) {
    Vector2 against = length > 0 ? delta * (-1.0f / length) : Vector2{};
    return RaycastHit2D{Collider2D::Of(inside.found), start, against, 0, 0};
  }
  if (!(length > 0)) return std::nullopt;

  RayQuery ray{nullptr, queriesHitTriggers};
  b2RayCastInput input{{start.x, start.y}, {end.x, end.y}, 1.0f};
  for (std::uint32_t bits = layers; bits; bits &= bits - 1) {
    ray.tree = &trees_[std::countr_zero(bits)];
    if (ray.found) input.maxFraction = ray.hit.fraction;
    ray.tree->RayCast(&ray, input);
  }
  if (!ray.found) return std::nullopt;
  const float f = ray.hit.fraction;
  return RaycastHit2D{Collider2D::Of(ray.found),
                      start + delta * f,
                      {ray.hit.normal.x, ray.hit.normal.y},
                      f,
                      f * length};
}

}  // namespace lf
