// Moving decorations: each sets its own object in endless motion. RandomMove wanders between
// random points, RotateScript turns at a constant rate, waveMoveGeneration swings side to side
// on a sine wave with random pauses, Cloud travels its waypoints in a loop, and
// TrignometricScale pulses in size on a sine wave of the time since the scene was loaded. The
// random draws come from the stream of the level the object is in (Level::StreamOf).
#pragma once

#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/object/Transform.h"

namespace linefall {

class RandomMove final : public lf::Behaviour {
  LF_COMPONENT(RandomMove)

 public:
  lf::Vector3 NextPos{10, 10, 10};
  float lerpSpeed = 2;
  lf::Vector2 XLimit, YLimit, ZLimit;  // from x to y, each
  float DelayTime = 2;

  void CalculateNextPos();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
  void EveryFrame() override;
};

class RotateScript final : public lf::Behaviour {
  LF_COMPONENT(RotateScript)

 public:
  float speed = 0;  // degrees per second, counter-clockwise
  void Fields(lf::FieldVisitor& v) override;

 private:
  void EveryFrame() override;
};

class waveMoveGeneration final : public lf::Behaviour {
  LF_COMPONENT(waveMoveGeneration)

 public:
  static constexpr float kAmplitude = 4.5f;

  lf::Ref<lf::Transform> thisTrans;
  float ModulationMul = 3;  // radians per second
  float timeCounter = 0;    // the wave's phase
  float movement = 0;
  bool isOnBreak = false;

  void SetBreak();
  void ReleaseBreak();
  void SineMovement();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
  void EveryFrame() override { SineMovement(); }
};

class Cloud final : public lf::Behaviour {
  LF_COMPONENT(Cloud)

 public:
  std::vector<lf::Ref<lf::Transform>> positions;
  float speed = 0;  // the length of each leg, seconds

  void MoveCloud();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override { MoveCloud(); }
};

class TrignometricScale final : public lf::Behaviour {
  LF_COMPONENT(TrignometricScale)

 public:
  lf::Vector3 Distance;        // amplitude per axis
  lf::Vector3 ScaleFrequency;  // radians per second per axis
  lf::Vector3 NewScale;
  lf::Vector3 StartScale;
  float rested = 0;  // seconds the board rested since the scene was loaded

  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override { StartScale = transform().LocalScale(); }
  void EveryFrame() override;
};

}  // namespace linefall
