// Objects of a scene (or of a template): name, tag, physics layer, activation, a transform and
// the components that make them up. Live objects belong to the World; template objects belong to
// the template that holds them and never run.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace lf {

class World;

class GameObject final : public Object {
 public:
  static constexpr int kLayerCount = 32;

  // Made by World (live) or a template (not live); never directly.
  GameObject(std::string name, World* world, std::unique_ptr<Transform> transform);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void Name(std::string value) { name_ = std::move(value); }
  const std::string& Tag() const { return tag_; }
  void Tag(std::string value) { tag_ = std::move(value); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void Layer(int value);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform& transform() const { return *transform_; }
  World* world() const { return world_; }
  bool IsLive() const { return world_ != nullptr; }
  // Destroyed this frame: it takes no further part in the frame and goes at its end.
  bool Destroying() const { return destroying_; }
  bool Kept() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // On this object or its descendants, in hierarchy order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  // Calls visit(object) for this object and its descendants in hierarchy order, skipping
  // inactive subtrees unless includeInactive; visit returns false to stop.
  template <class F>
  bool VisitTree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform_->Children()) {
      if (!child->gameObject().VisitTree(includeInactive, visit)) return false;
    }
    return true;
  }

 private:
  friend class World;
  friend class Component;
  friend class Transform;

  void RefreshActiveInHierarchy(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool kept_ = false;  // on a root kept across scene loads
  World* world_;
  Transform* transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace lf
