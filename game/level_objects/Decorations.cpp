/*
 * Drives the decorations' endless motion, by per-frame updates for four of the components and by a
 * looping tween sequence for Cloud. The per-frame updates hold still while Board::AtRest is true;
 * the timers that pick targets and breaks do not check it. Random draws go through
 * Level::StreamOf, so objects in one level share a stream and the order of their draws affects
 * what each one gets.
 */
#include "game/level_objects/Decorations.h"

#include <cmath>

#include "game/core/Board.h"
#include "game/level_objects/Level.h"
#include "platform/object/Field.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

namespace linefall {

void RandomMove::Fields(lf::FieldVisitor& v) {
  v("lerpSpeed", lerpSpeed);
  v("XLimit", XLimit);
  v("YLimit", YLimit);
  v("ZLimit", ZLimit);
  v("DelayTime", DelayTime);
  v.State("NextPos", NextPos);
}

void RandomMove::FirstFrame() {
  NextPos = {10, 10, 10};
  InvokeRepeating([this] { CalculateNextPos(); }, 0, DelayTime);
}

void RandomMove::CalculateNextPos() {
  lf::RandomStream& random = Level::StreamOf(gameObject());
  float x = random.Range(XLimit.x, XLimit.y);
  float y = random.Range(YLimit.x, YLimit.y);
  float z = random.Range(ZLimit.x, ZLimit.y);
  NextPos = {x, y, z};
}

void RandomMove::EveryFrame() {
  if (Board::AtRest(world())) return;
  // A 0.02 s frame at lerpSpeed 2 covers 4% of the remaining distance. The clamp keeps a long
  // frame from overshooting the target.
  float t = lf::Clamp01(lf::Time::DeltaTime() * lerpSpeed);
  lf::Vector3 p = transform().Position();
  transform().Position(p + (NextPos - p) * t);
}

void RotateScript::Fields(lf::FieldVisitor& v) { v("speed", speed); }

void RotateScript::EveryFrame() {
  if (!Board::AtRest(world())) transform().Rotate(lf::Time::DeltaTime() * speed);
}

void waveMoveGeneration::Fields(lf::FieldVisitor& v) {
  v("ModulationMul", ModulationMul);
  v("timeCounter", timeCounter);
  v.State("movement", movement);
  v.State("isOnBreak", isOnBreak);
}

void waveMoveGeneration::FirstFrame() {
  thisTrans = &transform();
  Invoke([this] { SetBreak(); }, static_cast<float>(Level::StreamOf(gameObject()).Range(2, 5)));
}

// SetBreak and ReleaseBreak schedule each other, so one call keeps the cycle going for good. A
// further call from elsewhere would start a second cycle beside the first.
void waveMoveGeneration::SetBreak() {
  isOnBreak = true;
  Invoke([this] { ReleaseBreak(); }, Level::StreamOf(gameObject()).Range(1.0f, 2.0f));
}

void waveMoveGeneration::ReleaseBreak() {
  isOnBreak = false;
  Invoke([this] { SetBreak(); }, Level::StreamOf(gameObject()).Range(1.0f, 2.0f));
}

void waveMoveGeneration::SineMovement() {
  if (isOnBreak || !thisTrans || Board::AtRest(world())) return;
  // The phase advances only while the object moves, so the swing resumes where it stopped instead
  // of jumping.
  timeCounter += lf::Time::DeltaTime() * ModulationMul;
  movement = kAmplitude * std::sin(timeCounter);
  lf::Vector3 p = thisTrans->LocalPosition();
  // Local x is replaced, not offset: the swing is centred on the parent's origin, whatever x the
  // object was placed at.
  thisTrans->LocalPosition({movement, p.y, p.z});
}

void Cloud::Fields(lf::FieldVisitor& v) {
  v("positions", positions);
  v("speed", speed);
}

void Cloud::MoveCloud() {
  // Without waypoints it stays where it is.
  if (positions.empty()) return;
  lf::Sequence sequence;
  for (const auto& waypoint : positions) {
    // The waypoint's position is read as the pass is built, so one that moves is followed from the
    // next pass on.
    if (waypoint) sequence.Append(lf::Tween::Move(transform(), waypoint->Position(), speed));
  }
  // The next pass reads the waypoints anew; it goes with the cloud.
  sequence.SetLink(*this).OnComplete([this] { MoveCloud(); });
}

void TrignometricScale::Fields(lf::FieldVisitor& v) {
  v("Distance", Distance);
  v("ScaleFrequency", ScaleFrequency);
  v.State("NewScale", NewScale);
  v.State("StartScale", StartScale);
}

void TrignometricScale::EveryFrame() {
  // The wave holds its phase while the board rests.
  if (Board::AtRest(world())) {
    rested += lf::Time::DeltaTime();
    return;
  }
  // Ten seconds after loading, with three of them rested, the wave stands at t = 7.
  float t = lf::Time::SinceSceneLoad() - rested;
  NewScale = {StartScale.x + Distance.x * std::sin(t * ScaleFrequency.x),
              StartScale.y + Distance.y * std::sin(t * ScaleFrequency.y),
              StartScale.z + Distance.z * std::sin(t * ScaleFrequency.z)};
  transform().LocalScale(NewScale);
}

}  // namespace linefall
