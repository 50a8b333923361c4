// A stand-in for a skeletal animation on the interface (the home screen's heading): named
// animations that move the heading's parts (objects made of sprites) by keyframes, played on
// tracks as a skeleton's animation state plays them. A later track overrides what an earlier
// one sets on the same part.
//
// Content: { "type": "SkeletonGraphic", "startingAnimation": "intro", "animations": [
//   { "name": "intro", "parts": [ { "target": "@Canvas/Heading/Title", "times": [0, 0.4],
//       "positions": [[0, 300], [0, 0]], "alphas": [0, 1] } ] } ] }
// Each channel (positions, rotations, scales, alphas) is empty or has one value per time; values
// between keys are interpolated linearly and hold before the first key and after the last.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/object/Field.h"
#include "platform/object/Transform.h"

namespace lf {

struct SkeletonPart {
  Ref<Transform> target;
  std::vector<float> times;        // seconds from the start, ascending
  std::vector<Vector2> positions;  // local, canvas units
  std::vector<float> rotations;    // local, degrees
  std::vector<Vector2> scales;     // local
  std::vector<float> alphas;       // of the graphic on the part's object

  void Fields(FieldVisitor& v) {
    v("target", target);
    v("times", times);
    v("positions", positions);
    v("rotations", rotations);
    v("scales", scales);
    v("alphas", alphas);
  }
};

struct SkeletonAnimation {
  std::string name;
  std::vector<SkeletonPart> parts;

  // The time of the last key of any part.
  float Duration() const;

  void Fields(FieldVisitor& v) {
    v("name", name);
    v("parts", parts);
  }
};

namespace detail {
struct TrackState {
  std::size_t animation = 0;
  bool loop = false;
  float time = 0;
  bool complete = false;
  std::vector<std::function<void()>> onComplete;
};
}  // namespace detail

// A handle on one animation playing on a track; it stays readable after the track moves on.
class TrackEntry {
 public:
  TrackEntry() = default;

  // Runs `call` once, when a non-looping animation reaches its end.
  TrackEntry& OnComplete(std::function<void()> call);
  bool Loop() const { return state_ && state_->loop; }
  float TrackTime() const { return state_ ? state_->time : 0; }
  bool IsComplete() const { return state_ && state_->complete; }
  explicit operator bool() const { return state_ != nullptr; }

 private:
  friend class SkeletonGraphic;
  explicit TrackEntry(std::shared_ptr<detail::TrackState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TrackState> state_;
};

class SkeletonGraphic final : public Behaviour {
  LF_COMPONENT(SkeletonGraphic)

 public:
  std::vector<SkeletonAnimation> animations;
  std::string startingAnimation;  // played on track 0 when the component is created
  bool startingLoop = false;
  float timeScale = 1;

  // Plays `name` on `track` from its start, replacing what the track played, and poses the
  // parts at once. An unknown name is logged and gives an empty entry.
  TrackEntry SetAnimation(int track, const std::string& name, bool loop);
  ~SkeletonGraphic() override;
  // The name of what `track` plays, or empty.
  std::string CurrentAnimation(int track) const;

  void Fields(FieldVisitor& v) override {
    v("animations", animations);
    v("startingAnimation", startingAnimation);
    v("startingLoop", startingLoop);
    v("timeScale", timeScale);
    v.State("animation", currentName_);
  }

 private:
  void OnCreate() override;
  void EveryFrame() override;
  void Pose(const detail::TrackState& track) const;
  // A completion call may hold its own entry: calls left unheard when a track is replaced or the
  // component goes are dropped, or the track would keep itself alive.
  void Forget(int track);

  std::map<int, std::shared_ptr<detail::TrackState>> tracks_;
  std::string currentName_;  // track 0's, for the state dump
};

}  // namespace lf
