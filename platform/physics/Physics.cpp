#include "platform/physics/Physics.h"

#include <cassert>

#include "platform/engine/Engine.h"

namespace lf {
namespace {
Physics* current = nullptr;
}

Physics::Physics(World& world) : world_(world) { current = this; }

Physics::~Physics() {
  if (current == this) current = nullptr;
}

Physics& Physics::Current() {
  assert(current && "no physics: the engine is not running");
  return *current;
}

void Physics::Simulate(double delta) {
  accumulator_ += delta;
  while (accumulator_ + 1e-9 >= kFixedStep) accumulator_ -= kFixedStep;
}

void RegisterPhysicsTypes() {}

}  // namespace lf
