#include "game/level_objects/Conveyor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/time/Time.h"

namespace linefall {
namespace {

// The sprites are drawn at 100 pixels a unit: the band's picture is one unit long and as high
// as the belt, the roller's as wide as the belt is high.
constexpr float kRollerRadius = Conveyor::kHeight * 0.5f;
// Chevrons fade in and out over this much of each end of the band, where the belt turns under.
constexpr float kChevronFade = 0.25f;

}  // namespace

void Conveyor::Fields(lf::FieldVisitor& v) {
  v("speed", speed, {-20, 20});
  v("length", length, {2 * kHeight, 20});
  v("band", band);
  v("roller", roller);
  v("chevron", chevron);
  v.State("travelled", travelled_);
}

lf::Vector2 Conveyor::Direction() const {
  const float a = transform().Rotation() * std::numbers::pi_v<float> / 180;
  return {std::cos(a), std::sin(a)};
}

lf::SpriteRenderer& Conveyor::Part(const char* name, const lf::Sprite* sprite, int order) {
  lf::GameObject& part = gameObject().world()->CreateObject(name, &transform());
  auto& renderer = part.AddComponent<lf::SpriteRenderer>();
  renderer.sprite = sprite;
  renderer.sortingOrder = order;
  return renderer;
}

void Conveyor::OnCreate() {
  if (auto* box = GetComponent<lf::BoxCollider2D>()) box->size = {length, kHeight};
  // The band runs between the rollers' centres, the chevrons on it, the rollers over its ends.
  const float span = length - kHeight;
  Part("Band", band, 3).transform().LocalScale({span, 1, 1});
  for (float x : {-span / 2, span / 2}) {
    lf::Transform& r = Part("Roller", roller, 5).transform();
    r.LocalPosition({x, 0, 0});
    rollers_.emplace_back(r);
  }
  const int count = std::max(1, static_cast<int>(std::round(span / kChevronSpacing)));
  for (int i = 0; i < count; ++i) {
    lf::SpriteRenderer& c = Part("Chevron", chevron, 4);
    c.flipX = speed < 0;
    chevrons_.emplace_back(c);
  }
  PlaceMovingParts();
}

void Conveyor::EveryFrame() {
  travelled_ += speed * lf::Time::DeltaTime();
  PlaceMovingParts();
}

void Conveyor::PlaceMovingParts() {
  const float degrees = -travelled_ / kRollerRadius * 180 / std::numbers::pi_v<float>;
  for (const auto& r : rollers_) {
    if (r) r->LocalRotation(std::fmod(degrees, 360.0f));
  }
  const float span = length - kHeight;
  const float gap = span / static_cast<float>(chevrons_.size());
  for (std::size_t i = 0; i < chevrons_.size(); ++i) {
    if (!chevrons_[i]) continue;
    float along = std::fmod(travelled_ + static_cast<float>(i) * gap, span);
    if (along < 0) along += span;
    const float edge = std::min(along, span - along);
    lf::SpriteRenderer& c = *chevrons_[i];
    c.color.a = std::clamp(edge / kChevronFade, 0.0f, 1.0f);
    c.transform().LocalPosition({along - span / 2, 0, 0});
  }
}

void Conveyor::Carry(const lf::Contact& contact) {
  lf::Rigidbody2D* body = contact.rigidbody();
  if (!body || body->BodyType() != lf::RigidbodyType2D::Dynamic) return;
  const lf::Vector2 along = Direction();
  const lf::Vector2 up{-along.y, along.x};
  // The normal points from the other towards the belt: down through the top surface.
  if (contact.normal.x * up.x + contact.normal.y * up.y > -kTopSurface) return;
  // What rests on the top runs with the surface; its motion across the belt is its own.
  const lf::Vector2 v = body->Velocity();
  const float carried = v.x * along.x + v.y * along.y;
  body->Velocity(v + along * (speed - carried));
}

}  // namespace linefall
