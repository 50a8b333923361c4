// Tweens: values that move to a target over a time, bound to the object they move and gone
// with it. The default ease is out-quad; a sequence as a whole runs at an even pace.
//
// Timing: a tween takes its start value when it is made and advances from the next frame on, so
// a tween of length L made at game time t ends in the first frame at or after t + L. A tween of
// length 0 applies its end value at once and completes in the frame's tween step. Tweens on the
// same target run side by side; a new one never stops an older one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Ref.h"

namespace lf {

class Transform;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad };
float ApplyEase(Ease ease, float t);

namespace detail {
struct TweenNode;
}

class Tween {
 public:
  Tween() = default;

  Tween& OnStart(std::function<void()> call);
  Tween& OnComplete(std::function<void()> call);
  Tween& SetEase(Ease ease);
  // Also ends the tween when `object` is gone (beside the object it moves).
  Tween& SetLink(Object& object);
  bool IsActive() const;
  void Kill();

  static Tween Scale(Transform& t, Vector3 to, float duration);
  static Tween Move(Transform& t, Vector3 to, float duration);  // world position
  static Tween LocalMoveY(Transform& t, float y, float duration);
  // Local rotation to the z angle of `euler` by the shortest way; x and y end at 0.
  static Tween LocalRotate(Transform& t, Vector3 euler, float duration);
  static Tween Float(Object& target, std::function<float()> get, std::function<void(float)> set,
                     float to, float duration);
  static Tween Vector(Object& target, std::function<Vector3()> get,
                      std::function<void(Vector3)> set, Vector3 to, float duration);
  // Only the alpha of the colour moves; the other channels stay as they are at each step.
  static Tween Alpha(Object& target, std::function<Color()> get, std::function<void(Color)> set,
                     float alpha, float duration);

 private:
  friend class Sequence;
  explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
  static Tween Start(std::shared_ptr<detail::TweenNode> node);
  std::shared_ptr<detail::TweenNode> node_;
};

// Tweens one after the other, with intervals between them. Plays from the frame it is made in;
// it ends early, without completing, when an object one of its tweens moves is gone.
class Sequence {
 public:
  Sequence();
  Sequence& Append(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& OnComplete(std::function<void()> call);
  Sequence& SetLink(Object& object);
  bool IsActive() const;
  void Kill();

 private:
  std::shared_ptr<detail::TweenNode> node_;
};

class TweenSystem {
 public:
  TweenSystem();
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Advances every tween by the frame's time (step 6 of the frame).
  void Update(double delta, std::uint64_t frame);
  std::size_t ActiveCount() const;
  // Tweens that move anything at or under `root` (an object, its parts, its children) rest
  // while it is held, and go on from where they were once it is let go: a game paused behind
  // a panel. Let go by itself when `root` is gone.
  void Hold(Transform& root, bool held);

  static TweenSystem& Current();
  static void SetCurrent(TweenSystem* system);

 private:
  friend class Tween;
  friend class Sequence;
  void Add(const std::shared_ptr<detail::TweenNode>& node);
  bool Held(const detail::TweenNode& node) const;

  std::vector<std::shared_ptr<detail::TweenNode>> active_;
  std::vector<std::shared_ptr<detail::TweenNode>> added_;
  std::vector<Ref<Transform>> held_;
  bool updating_ = false;
};

}  // namespace lf
