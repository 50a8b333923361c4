/*
 * Answers a component's questions through the object that holds it, so gameObject_ must be set
 * before use, and passes a real change of the enabled flag on to that object's world, if any.
 */
#include "platform/object/Component.h"

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace lf {

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return *gameObject_->world(); }

void Component::Enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (World* w = gameObject_->world()) w->EnabledChanged(*this);
}

bool Component::Destroying() const { return destroying_ || gameObject_->Destroying(); }

bool Component::ActiveAndEnabled() const {
  return enabled_ && !destroying_ && gameObject_->ActiveInHierarchy() && !gameObject_->Destroying();
}

}  // namespace lf
