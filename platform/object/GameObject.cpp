/*
 * Builds an object around its transform, which goes first in components_, and keeps the cached
 * activity of a whole subtree in step with activeSelf_. With a world, activation changes and new
 * components are reported to it; a template object only changes its own state.
 */
#include "platform/object/GameObject.h"

#include <cassert>

#include "platform/object/World.h"

namespace lf {

GameObject::GameObject(std::string name, World* world, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), world_(world) {
  if (!transform) transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform_->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Components go before the transform that they may refer to.
  while (components_.size() > 1) components_.pop_back();
}

void GameObject::Layer(int value) {
  assert(value >= 0 && value < kLayerCount);
  layer_ = value;
}

bool GameObject::Kept() const {
  const Transform* t = transform_;
  while (t->Parent()) t = t->Parent();
  // Only the root's flag counts; a descendant's own kept_ is not looked at.
  return t->gameObject().kept_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (world_) world_->Changed();
  bool was = activeInHierarchy_;
  Transform* parent = transform_->Parent();
  // A root counts as having an active parent. Under an inactive parent, SetActive(true) sets
  // activeSelf_ but the hierarchy flag stays false, so ActivationChanged is not called.
  RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy_ : true);
  if (world_ && was != activeInHierarchy_) world_->ActivationChanged(*this, was);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (Transform* child : transform_->Children()) {
    child->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
  }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before ComponentAdded, because the component reaches its object and world through this
  // pointer.
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  if (world_) world_->ComponentAdded(c);
  return c;
}

}  // namespace lf
