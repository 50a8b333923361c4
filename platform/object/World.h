// The live objects of the running game: the loaded scene's objects and the objects kept across
// scene loads. The World creates, copies and destroys objects, dispatches the lifecycle moments,
// and runs the first-frame and every-frame steps in creation order.
#pragma once

#include <cstdint>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/GameObject.h"

namespace lf {

// Objects that are not live: the contents of a template or a scene file. Copies of them are
// made live with World::Instantiate.
class Prototype {
 public:
  GameObject& Create(std::string name, Transform* parent,
                     std::unique_ptr<Transform> transform = nullptr);
  const std::vector<GameObject*>& Roots() const { return roots_; }
  std::size_t Size() const { return objects_.size(); }

 private:
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

// Told of components that stop being active and of components that are removed, so that the
// engine can end what they own (timed sequences, delayed calls).
class WorldListener {
 public:
  virtual ~WorldListener() = default;
  virtual void ComponentDeactivated(Component&) {}
  virtual void ComponentRemoved(Component&) {}
};

class CopyContext;

// Asked for a service that no component of this world provides (none yet, or it has gone).
class MissingService : public std::logic_error {
 public:
  explicit MissingService(std::string_view type);
};

// Copies the tree of `source`, making each object with `make`. Fields are copied once the whole
// tree exists (CopyFieldsOf), so that references inside the tree can point into the copy.
using MakeObject =
    std::function<GameObject&(std::string name, Transform* parent, std::unique_ptr<Transform>)>;
using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;
GameObject& CopyTree(const GameObject& source, Transform* parent, const MakeObject& make,
                     CopyContext& context, ComponentPairs& pairs);
void CopyFieldsOf(const ComponentPairs& pairs, CopyContext& context);

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new active object with only a transform, at the root or under `parent`.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr,
                           std::unique_ptr<Transform> transform = nullptr);

  // A deep copy of `source` (a template object or a live one): the object, its children and
  // every component's fields, with references inside the copy pointing into the copy. Its
  // local position, rotation and scale are the source's, taken under `parent` (none: the
  // scene root). Creation moments run before this returns.
  GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
  // Copies several roots at once, so references between them point into the copies.
  std::vector<GameObject*> InstantiateAll(const std::vector<GameObject*>& sources,
                                          Transform* parent = nullptr);

  // Takes effect at the end of the frame; from then on references to it read as none.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // The object (a root) is kept when the scene is replaced.
  void Keep(GameObject& object);
  // Everything that is not kept, at once (a scene change at the end of a frame).
  void DestroyScene();

  // Frame steps, called by the engine's loop in its order.
  void BeginFrame();
  void RunFirstFrames();
  void RunEveryFrame();
  void EndOfFrame();
  // Counts changes to what the tree holds and shows: objects made, moved, kept or destroyed,
  // components added, removed, activated or deactivated. Caches of the tree compare it.
  std::uint64_t Changes() const { return changes_; }
  void Changed() { ++changes_; }
  void BroadcastAppPause(bool paused);
  // Calls `call` on every component of `object` that is active and enabled.
  void ForEachActiveComponent(GameObject& object, const std::function<void(Component&)>& call);

  const std::vector<GameObject*>& SceneRoots() const { return sceneRoots_; }
  const std::vector<GameObject*>& KeptRoots() const { return keptRoots_; }
  std::size_t ObjectCount() const { return owned_.size(); }

  // Scene roots then kept roots, each subtree in hierarchy order, inactive ones included.
  void VisitAll(const std::function<void(GameObject&)>& visit) const;
  // By path from a root ("Canvas/WinPanel"), inactive objects included.
  GameObject* Find(std::string_view path) const;
  static std::string PathOf(const GameObject& object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitAll([&](GameObject& o) {
      if (!found && (includeInactive || o.ActiveInHierarchy()) && !o.Destroying()) {
        found = o.GetComponent<T>();
      }
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitAll([&](GameObject& o) {
      if ((includeInactive || o.ActiveInHierarchy()) && !o.Destroying()) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
      }
    });
    return out;
  }

  // Services: components that others reach by their type (the scene changer, the sound, the
  // gameplay screen) rather than by a path. A component provides itself when it wakes; the world
  // hands it out until it is removed or the world ends, and never hands out a freed one. One
  // provider a type: a later one takes the place of an earlier one.
  template <class T>
  void Provide(T& service) {
    Ref<Component> ref(static_cast<Component*>(&service));
    for (auto& [key, provider] : services_) {
      if (key == KeyOf<T>()) {
        provider = ref;
        return;
      }
    }
    services_.emplace_back(KeyOf<T>(), ref);
  }
  // The provider of T, or none when nothing provides it.
  template <class T>
  T* Service() const {
    for (const auto& [key, provider] : services_) {
      if (key == KeyOf<T>()) return static_cast<T*>(provider.get());
    }
    return nullptr;
  }
  // The provider of T, for callers that cannot go on without it: throws MissingService.
  template <class T>
  T& Require() const {
    T* service = Service<T>();
    if (!service) throw MissingService(T::kTypeName);
    return *service;
  }

  // State of the run that belongs to this world rather than to any object (what the game
  // remembers between scenes): made default on first use, it lasts as long as the world and
  // outlives every component's last moment.
  template <class T>
  T& State() {
    for (auto& [key, state] : states_) {
      if (key == KeyOf<T>()) return *static_cast<T*>(state.get());
    }
    auto made = std::make_shared<T>();
    T& state = *made;
    states_.emplace_back(KeyOf<T>(), std::move(made));
    return state;
  }

  void SetListener(WorldListener* listener) { listener_ = listener; }

  // Called by GameObject and Component when activation changes or a component is added.
  void ActivationChanged(GameObject& object, bool wasActive);
  void ComponentAdded(Component& component);
  void EnabledChanged(Component& component);
  void ParentChanged(GameObject& object, Transform* oldParent);

 private:
  // One address a type. The byte is not const, so that no compiler or linker may fold the keys
  // of two types into one.
  template <class T>
  static const void* KeyOf() {
    static char key;
    return &key;
  }
  void Withdraw(const Component& component);
  void Register(Component& component);
  void AwakenTree(GameObject& root);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void MarkDestroying(GameObject& object);
  void RemoveDestroyed();
  std::vector<GameObject*>& RootsOf(const GameObject& object);

  // First, so that it is freed last.
  std::vector<std::pair<const void*, std::shared_ptr<void>>> states_;
  std::vector<std::pair<const void*, Ref<Component>>> services_;
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> sceneRoots_;
  std::vector<GameObject*> keptRoots_;
  std::vector<Component*> frameList_;  // Behaviours in creation order; null once removed
  std::size_t frameCount_ = 0;         // frameList_ size when the frame began
  std::vector<Component*> doomedComponents_;
  WorldListener* listener_ = nullptr;
  bool anyDestroyed_ = false;
  std::uint64_t changes_ = 0;
};

}  // namespace lf
