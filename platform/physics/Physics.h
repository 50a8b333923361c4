// 2D physics over Box2D: bodies, colliders and trigger areas of live objects, simulated in fixed
// steps; contact and trigger events are buffered during a step and delivered after it.
#pragma once

namespace lf {

class World;

class Physics {
 public:
  static constexpr double kFixedStep = 0.02;

  explicit Physics(World& world);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Runs as many fixed steps as the time accumulated allows; after each step, delivers the
  // contact-begin, contact-stay and trigger-enter events of that step.
  void Simulate(double delta);

  static Physics& Current();

 private:
  World& world_;
  double accumulator_ = 0;
};

}  // namespace lf
