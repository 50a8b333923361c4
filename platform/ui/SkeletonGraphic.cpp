/*
 * Plays keyframed animations by writing straight into the transforms and graphic colours of the
 * parts. SetAnimation puts a fresh state on a track and poses it at once; EveryFrame then advances
 * each unfinished state and poses it again. Tracks are visited in ascending order of their number,
 * so within a frame the highest one writes last. The state is shared with the TrackEntry handed
 * out, which can therefore still be read once the track has been given another one.
 */
#include "platform/ui/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

namespace lf {
namespace {

// The key segment at time t: the index of its first key and how far t is into it.
std::pair<std::size_t, float> Segment(const std::vector<float>& times, float t) {
  // The times must ascend for the search below. With keys at 0, 0.4 and 1, t = 0.7 gives index 1
  // and fraction 0.5; at or past the last key it is that key's index and 0.
  if (times.size() < 2 || t <= times.front()) return {0, 0};
  if (t >= times.back()) return {times.size() - 1, 0};
  std::size_t i = std::upper_bound(times.begin(), times.end(), t) - times.begin() - 1;
  float span = times[i + 1] - times[i];
  return {i, span > 0 ? (t - times[i]) / span : 1};
}

template <class T>
T Sample(const std::vector<T>& keys, std::pair<std::size_t, float> at) {
  const auto [i, f] = at;
  // The last key has no successor to blend with, so its value holds. The keys must not be empty.
  if (i + 1 >= keys.size()) return keys[i];
  return keys[i] + (keys[i + 1] - keys[i]) * f;
}

}  // namespace

float SkeletonAnimation::Duration() const {
  float d = 0;
  for (const auto& part : parts) {
    if (!part.times.empty()) d = std::max(d, part.times.back());
  }
  return d;
}

TrackEntry& TrackEntry::OnComplete(std::function<void()> call) {
  // On an empty entry, as an unknown animation name gives, the call is dropped.
  if (state_) state_->onComplete.push_back(std::move(call));
  return *this;
}

void SkeletonGraphic::OnCreate() {
  for (const auto& animation : animations) {
    for (const auto& part : animation.parts) {
      const std::size_t n = part.times.size();
      auto fits = [n](std::size_t size) { return size == 0 || size == n; };
      // A mismatch is only logged here; Pose leaves out a channel whose size differs from the key
      // times and still applies the others.
      if (!fits(part.positions.size()) || !fits(part.rotations.size()) ||
          !fits(part.scales.size()) || !fits(part.alphas.size())) {
        Log::Error("SkeletonGraphic " + World::PathOf(gameObject()) + ": animation '" +
                   animation.name + "' has a channel without one value per key time");
      }
    }
  }
  if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

TrackEntry SkeletonGraphic::SetAnimation(int track, const std::string& name, bool loop) {
  auto found = std::find_if(animations.begin(), animations.end(),
                            [&](const SkeletonAnimation& a) { return a.name == name; });
  if (found == animations.end()) {
    Log::Error("SkeletonGraphic " + World::PathOf(gameObject()) + ": no animation '" + name + "'");
    return {};
  }
  // The calls waiting on the replaced animation are dropped without being run.
  Forget(track);
  auto state = std::make_shared<detail::TrackState>();
  state->animation = static_cast<std::size_t>(found - animations.begin());
  state->loop = loop;
  tracks_[track] = state;
  if (track == 0) currentName_ = name;
  Pose(*state);
  return TrackEntry(state);
}

SkeletonGraphic::~SkeletonGraphic() {
  for (auto& [index, state] : tracks_) state->onComplete.clear();
}

void SkeletonGraphic::Forget(int track) {
  if (auto it = tracks_.find(track); it != tracks_.end()) it->second->onComplete.clear();
}

std::string SkeletonGraphic::CurrentAnimation(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? std::string() : animations[it->second->animation].name;
}

void SkeletonGraphic::EveryFrame() {
  std::vector<std::function<void()>> completions;
  const float dt = Time::DeltaTime() * timeScale;
  for (auto& [index, track] : tracks_) {
    // A finished track is no longer posed, so its parts keep the last pose until something else
    // writes them.
    if (track->complete || track->animation >= animations.size()) continue;
    const float duration = animations[track->animation].Duration();
    track->time += dt;
    if (track->loop) {
      // The remainder keeps the overshoot: 1.05 seconds into a 1 second loop goes on from 0.05. A
      // zero duration would make fmod return NaN. Loops do not complete, so their calls are not
      // run.
      if (duration > 0) track->time = std::fmod(track->time, duration);
    } else if (track->time >= duration) {
      // Held exactly at the end, so the pose below is that of the last keys even when the frame
      // overshot them.
      track->time = duration;
      track->complete = true;
      for (auto& call : track->onComplete) completions.push_back(std::move(call));
      track->onComplete.clear();
    }
    Pose(*track);
  }
  // After the loop: a completion may set or clear tracks.
  for (auto& call : completions) call();
}

void SkeletonGraphic::Pose(const detail::TrackState& track) const {
  if (track.animation >= animations.size()) return;
  for (const auto& part : animations[track.animation].parts) {
    if (!part.target || part.times.empty()) continue;
    Transform& t = *part.target;
    const auto at = Segment(part.times, track.time);
    const std::size_t n = part.times.size();
    // The times are not empty here, so this test also skips a channel that was left empty, and the
    // part keeps its own value there.
    if (part.positions.size() == n) {
      Vector2 p = Sample(part.positions, at);
      t.LocalPosition({p.x, p.y, t.LocalPosition().z});
    }
    if (part.rotations.size() == n) t.LocalRotation(Sample(part.rotations, at));
    if (part.scales.size() == n) {
      Vector2 s = Sample(part.scales, at);
      t.LocalScale({s.x, s.y, t.LocalScale().z});
    }
    if (part.alphas.size() == n) {
      if (Graphic* g = t.gameObject().GetComponent<Graphic>()) {
        g->color = g->color.WithAlpha(Sample(part.alphas, at));
      }
    }
  }
}

}  // namespace lf
