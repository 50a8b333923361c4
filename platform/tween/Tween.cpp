/*
 * Steps tweens and sequences once a frame. A factory builds a node with its getter, setter and
 * guard, and Start captures the start value and adds the node to the thread's TweenSystem; the
 * Tween handed back only shares the node, so dropping it stops nothing. Update checks the guards,
 * runs onStart, advances the node and runs onComplete when it finishes. Ending is a flag: Kill
 * sets done, and the sweep at the end of Update removes the node. An appended tween is marked
 * nested and is driven by its sequence instead. The thread needs a current TweenSystem and Clock
 * before a tween starts.
 */
#include "platform/tween/Tween.h"

#include <cassert>

#include "platform/object/GameObject.h"
#include "platform/time/Time.h"

namespace lf {

float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      // The two halves meet at 0.5, where both give 0.5; at 0.75 the second gives -1 + 2.5 * 0.75
      // = 0.875.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
  }
  return t;
}

namespace {
thread_local TweenSystem* currentTweens = nullptr;
}  // namespace

namespace detail {

struct TweenNode {
  virtual ~TweenNode() = default;

  std::vector<Ref<Object>> guards;  // the tween ends when any of them is gone
  double duration = 0;
  double elapsed = 0;
  Ease ease = Ease::OutQuad;
  std::uint64_t createdFrame = 0;
  bool started = false;
  bool done = false;
  bool nested = false;  // belongs to a sequence, which drives it
  std::function<void()> onStart, onComplete;

  virtual bool Alive() const {
    for (const auto& g : guards) {
      if (!g) return false;
    }
    return true;
  }
  // Calls `f` with every object this tween moves or is linked to.
  virtual void ForEachGuard(const std::function<void(Object*)>& f) const {
    for (const auto& g : guards) f(g.get());
  }
  virtual void Capture() {}
  virtual void Apply(float /*eased*/) {}
  // Moves on by `delta`; true once complete.
  virtual bool Advance(double delta) {
    elapsed += delta;
    // The test for a zero duration comes first, which keeps the division below from dividing by
    // zero. Completion applies exactly 1, so the end value does not depend on the last frame's
    // overshoot.
    if (duration <= 0 || elapsed + kTimeEpsilon >= duration) {
      Apply(1);
      return true;
    }
    Apply(ApplyEase(ease, static_cast<float>(elapsed / duration)));
    return false;
  }
};

template <class V>
struct ValueNode final : TweenNode {
  std::function<V()> get;
  std::function<void(V)> set;
  V from{}, to{};
  void Capture() override { from = get(); }
  void Apply(float e) override {
    // A value type other than float has to bring its own static Lerp.
    if constexpr (std::is_same_v<V, float>) {
      set(Lerp(from, to, e));
    } else {
      set(V::Lerp(from, to, e));
    }
  }
};

struct RotateNode final : TweenNode {
  std::function<float()> get;
  std::function<void(float)> set;
  float from = 0, to = 0, delta = 0;
  void Capture() override {
    from = get();
    // Keeps the signed turn rather than the end angle: from 350 to 10 it turns by 20 and ends by
    // setting 370, the same direction as 10.
    delta = DeltaAngle(from, to);
  }
  void Apply(float e) override { set(from + delta * e); }
};

struct AlphaNode final : TweenNode {
  std::function<Color()> get;
  std::function<void(Color)> set;
  float from = 0, to = 0;
  void Capture() override { from = get().a; }
  void Apply(float e) override { set(get().WithAlpha(Lerp(from, to, e))); }
};

struct SequenceNode final : TweenNode {
  struct Item {
    double start;
    std::shared_ptr<TweenNode> tween;  // none: an interval
  };
  std::vector<Item> items;
  double total = 0;

  bool Alive() const override {
    if (!TweenNode::Alive()) return false;
    for (const auto& item : items) {
      // A finished item no longer counts, so its object may go while the rest of the sequence
      // plays on.
      if (item.tween && !item.tween->done && !item.tween->Alive()) return false;
    }
    return true;
  }

  void ForEachGuard(const std::function<void(Object*)>& f) const override {
    TweenNode::ForEachGuard(f);
    for (const auto& item : items) {
      if (item.tween) item.tween->ForEachGuard(f);
    }
  }

  bool Advance(double delta) override {
    elapsed += delta;
    for (auto& item : items) {
      if (!item.tween || item.tween->done) continue;
      // Items lie in order of start, since each is appended at the running total, so the first one
      // not yet due ends the pass.
      if (elapsed + kTimeEpsilon < item.start) break;
      // Asked again for each item, because the callbacks of an earlier one in this pass may have
      // destroyed an object that a later one moves.
      if (!Alive()) return false;
      TweenNode& t = *item.tween;
      if (!t.started) {
        t.started = true;
        // Replaces the value captured when the tween was made, so it sets out from wherever the
        // earlier items have left the object.
        t.Capture();
        if (t.onStart) t.onStart();
        // onStart may have killed the sequence or destroyed a guarded object; the setter must not
        // run then.
        if (done || !Alive()) return false;
      }
      // Measured from the planned start, so a frame's overshoot carries over: with two tweens of
      // 0.25 and elapsed at 0.3, the first completes and the second starts in the same pass,
      // already 0.05 in.
      double local = elapsed - item.start;
      if (t.duration <= 0 || local + kTimeEpsilon >= t.duration) {
        t.Apply(1);
        t.done = true;
        if (t.onComplete) t.onComplete();
        if (done) return false;
      } else {
        t.Apply(ApplyEase(t.ease, static_cast<float>(local / t.duration)));
      }
    }
    // The total also counts intervals, so one at the end delays completion although no tween is
    // left to run.
    return elapsed + kTimeEpsilon >= total;
  }
};

}  // namespace detail

using detail::TweenNode;

namespace {

template <class Node>
std::shared_ptr<Node> Make(Object& target, float duration) {
  auto node = std::make_shared<Node>();
  node->guards.emplace_back(&target);
  node->duration = duration;
  return node;
}

template <class V>
std::shared_ptr<detail::ValueNode<V>> MakeValue(Object& target, std::function<V()> get,
                                                std::function<void(V)> set, V to, float duration) {
  auto node = Make<detail::ValueNode<V>>(target, duration);
  node->get = std::move(get);
  node->set = std::move(set);
  node->to = to;
  return node;
}

}  // namespace

// ---- Tween
// ---------------------------------------------------------------------------------------

Tween Tween::Start(std::shared_ptr<TweenNode> node) {
  // Capture comes before Apply because the nodes work out the end value from what it stores, such
  // as the turn of a RotateNode.
  node->Capture();
  if (node->duration <= 0) node->Apply(1);
  TweenSystem::Current().Add(node);
  return Tween(std::move(node));
}

Tween& Tween::OnStart(std::function<void()> call) {
  if (node_) node_->onStart = std::move(call);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
  if (node_) node_->onComplete = std::move(call);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (node_) node_->ease = ease;
  return *this;
}

Tween& Tween::SetLink(Object& object) {
  if (node_) node_->guards.emplace_back(&object);
  return *this;
}

bool Tween::IsActive() const { return node_ && !node_->done; }

void Tween::Kill() {
  if (node_) node_->done = true;
}

Tween Tween::Scale(Transform& t, Vector3 to, float duration) {
  // The lambdas keep a bare pointer; the guard that Make puts on the game object is what ends the
  // tween once that object is gone.
  Transform* tr = &t;
  return Start(MakeValue<Vector3>(
      t.gameObject(), [tr] { return tr->LocalScale(); }, [tr](Vector3 v) { tr->LocalScale(v); }, to,
      duration));
}

Tween Tween::Move(Transform& t, Vector3 to, float duration) {
  Transform* tr = &t;
  return Start(MakeValue<Vector3>(
      t.gameObject(), [tr] { return tr->Position(); }, [tr](Vector3 v) { tr->Position(v); }, to,
      duration));
}

Tween Tween::LocalMoveY(Transform& t, float y, float duration) {
  Transform* tr = &t;
  return Start(MakeValue<float>(
      t.gameObject(), [tr] { return tr->LocalPosition().y; },
      [tr](float v) {
        Vector3 p = tr->LocalPosition();
        tr->LocalPosition({p.x, v, p.z});
      },
      y, duration));
}

Tween Tween::LocalRotate(Transform& t, Vector3 euler, float duration) {
  Transform* tr = &t;
  auto node = Make<detail::RotateNode>(t.gameObject(), duration);
  node->get = [tr] { return tr->LocalRotation(); };
  node->set = [tr](float v) { tr->LocalRotation(v); };
  node->to = euler.z;
  return Start(node);
}

Tween Tween::Float(Object& target, std::function<float()> get, std::function<void(float)> set,
                   float to, float duration) {
  return Start(MakeValue<float>(target, std::move(get), std::move(set), to, duration));
}

Tween Tween::Vector(Object& target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                    Vector3 to, float duration) {
  return Start(MakeValue<Vector3>(target, std::move(get), std::move(set), to, duration));
}

Tween Tween::Alpha(Object& target, std::function<Color()> get, std::function<void(Color)> set,
                   float alpha, float duration) {
  auto node = Make<detail::AlphaNode>(target, duration);
  node->get = std::move(get);
  node->set = std::move(set);
  node->to = alpha;
  return Start(node);
}

// ---- Sequence
// ------------------------------------------------------------------------------------

Sequence::Sequence() {
  auto node = std::make_shared<detail::SequenceNode>();
  node->ease = Ease::Linear;
  node_ = node;
  TweenSystem::Current().Add(node_);
}

Sequence& Sequence::Append(const Tween& tween) {
  // The cast rests on the constructor having made node_ a SequenceNode.
  auto& seq = static_cast<detail::SequenceNode&>(*node_);
  if (!tween.node_) return *this;
  // From here on Update skips the node and sweeps it out of its own list; the item below keeps it
  // alive.
  tween.node_->nested = true;
  seq.items.push_back({seq.total, tween.node_});
  // A negative duration counts as 0, which keeps the starts in ascending order. A tween of 0.5, an
  // interval of 0.2 and a tween of 0.3 start at 0, 0.5 and 0.7, with a total of 1.0.
  seq.total += std::max(0.0, tween.node_->duration);
  seq.duration = seq.total;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto& seq = static_cast<detail::SequenceNode&>(*node_);
  seq.items.push_back({seq.total, nullptr});
  seq.total += std::max(0.0f, seconds);
  seq.duration = seq.total;
  return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> call) {
  node_->onComplete = std::move(call);
  return *this;
}

Sequence& Sequence::SetLink(Object& object) {
  node_->guards.emplace_back(&object);
  return *this;
}

bool Sequence::IsActive() const { return !node_->done; }

void Sequence::Kill() { node_->done = true; }

// ---- TweenSystem
// -----------------------------------------------------------------------------------

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() {
  // Clears the pointer only if it still names this system, so that another one made current in the
  // meantime stays.
  if (currentTweens == this) currentTweens = nullptr;
}

TweenSystem& TweenSystem::Current() {
  assert(currentTweens && "no tween system: the engine is not running");
  return *currentTweens;
}

void TweenSystem::SetCurrent(TweenSystem* system) { currentTweens = system; }

// A tween made by a callback during Update waits in added_, so active_ does not change under the
// loop; it joins once the loop is over.
void TweenSystem::Add(const std::shared_ptr<TweenNode>& node) {
  node->createdFrame = Clock::Current().Frame();
  (updating_ ? added_ : active_).push_back(node);
}

void TweenSystem::Update(double delta, std::uint64_t frame) {
  // Roots gone since the last frame hold nothing; dropped once here, so that with none left
  // the tweens skip the walk up their parents.
  std::erase_if(held_, [](const Ref<Transform>& t) { return !t; });
  updating_ = true;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    std::shared_ptr<TweenNode> node = active_[i];  // callbacks may end it
    if (node->done || node->nested) continue;
    if (!node->Alive()) {
      node->done = true;
      continue;
    }
    if (!node->started) {
      node->started = true;
      // Comes before the two checks below, so onStart is called in the first update that reaches
      // the tween, even if it is held or was made in this frame.
      if (node->onStart) node->onStart();
      if (node->done) continue;
    }
    // A tween made in frame 10 takes its first delta in frame 11; one of length 0 goes through and
    // completes now.
    if (node->createdFrame == frame && node->duration > 0) continue;
    // Skipping Advance leaves elapsed as it is, which is how a held tween later goes on from the
    // same point.
    if (!held_.empty() && Held(*node)) continue;
    if (node->Advance(delta)) {
      // Set before the callback, so IsActive is already false inside onComplete.
      node->done = true;
      if (node->onComplete) node->onComplete();
    } else if (!node->Alive()) {
      node->done = true;
    }
  }
  updating_ = false;
  // Removal waits until the loop has ended, so its indexes stay valid while callbacks run.
  std::erase_if(active_, [](const auto& n) { return n->done || n->nested; });
  for (auto& n : added_) active_.push_back(std::move(n));
  added_.clear();
}

void TweenSystem::Hold(Transform& root, bool held) {
  // Removing the old entry first leaves one entry per root: holds do not add up, and a single
  // release undoes repeated ones.
  std::erase_if(held_, [&root](const Ref<Transform>& t) { return !t || t.get() == &root; });
  if (held) held_.emplace_back(&root);
}

bool TweenSystem::Held(const TweenNode& node) const {
  bool held = false;
  // A sequence passes on the guards of all its items, finished ones too, so one object under a
  // held root rests the whole sequence. A guard that is gone arrives as null and matches nothing.
  node.ForEachGuard([&](Object* guard) {
    Transform* t = nullptr;
    if (auto* c = dynamic_cast<Component*>(guard)) t = &c->transform();
    if (auto* o = dynamic_cast<GameObject*>(guard)) t = &o->transform();
    for (; t && !held; t = t->Parent()) {
      for (const auto& root : held_) held = held || root.get() == t;
    }
  });
  return held;
}

// Killed tweens still count until the next Update sweeps them out.
std::size_t TweenSystem::ActiveCount() const { return active_.size() + added_.size(); }

}  // namespace lf
