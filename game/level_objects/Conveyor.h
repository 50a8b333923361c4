// A belt: a static bar whose top surface carries whatever rests on it along the belt at `speed`
// (world units per second; positive runs towards the belt's own right, negative to its left; a
// tilted belt carries along its slope). Its underside and ends are plain solid edges.
//
// The belt is as long as `length`, not its scale, so that its rollers stay round: its collider,
// band, rollers and chevrons are laid out from the length when it is made. The chevrons scroll
// and the rollers turn at the belt's speed, so that the player sees which way it runs.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace linefall {

class Conveyor final : public lf::Behaviour {
  LF_COMPONENT(Conveyor)

 public:
  static constexpr float kHeight = 0.4f;          // world units, the band and the rollers
  static constexpr float kChevronSpacing = 0.5f;  // world units between chevrons, about
  // How far from straight up a contact may come and still be on the top surface (its cosine).
  static constexpr float kTopSurface = 0.5f;

  float speed = 2;
  float length = 3;
  const lf::Sprite* band = nullptr;
  const lf::Sprite* roller = nullptr;
  const lf::Sprite* chevron = nullptr;

  // The belt's running direction in the world (a unit vector).
  lf::Vector2 Direction() const;
  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void EveryFrame() override;
  void OnContactBegin(const lf::Contact& contact) override { Carry(contact); }
  void OnContactStay(const lf::Contact& contact) override { Carry(contact); }
  void Carry(const lf::Contact& contact);
  lf::SpriteRenderer& Part(const char* name, const lf::Sprite* sprite, int order);
  void PlaceMovingParts();

  std::vector<lf::Ref<lf::Transform>> rollers_;
  std::vector<lf::Ref<lf::SpriteRenderer>> chevrons_;
  float travelled_ = 0;  // how far the surface has run since the belt was made, world units
};

}  // namespace linefall
