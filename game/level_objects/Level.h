// The root of every level layout: holds the random stream the level's movers draw from.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/random/Random.h"

namespace linefall {

class Setborder;

class Level final : public lf::Behaviour {
  LF_COMPONENT(Level)

 public:
  lf::Ref<Setborder> borders;
  // The draws of the objects whose motion is part of the puzzle (wanderers, swinging platforms,
  // spawners). The gameplay screen seeds it by the level's index as it places the layout, so a
  // level moves the same way whatever was played before it and whatever the run's seed.
  lf::RandomStream random;

  void SeedFor(int levelIndex) { random.Seed(static_cast<std::uint64_t>(levelIndex) + 1); }
  // The stream of the level that holds `object`; the run's stream for an object in no level.
  static lf::RandomStream& StreamOf(const lf::GameObject& object);
  void Fields(lf::FieldVisitor& v) override;
};

}  // namespace linefall
