// The rule of the long-lived services: the first of its kind becomes the world's provider of
// that service and is kept across scene loads; a newcomer, created while a provider lives,
// destroys its own scene object and does nothing else.
//
//   void SoundManager::OnCreate() {
//     if (!ClaimService(*this)) return;
//     ...
//   }
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace lf {

template <class T>
bool ClaimService(T& self) {
  World& world = *self.gameObject().world();
  if (T* current = world.Service<T>(); current && current != &self) {
    world.Destroy(self.gameObject());
    return false;
  }
  world.Provide(self);
  world.Keep(self.gameObject());
  return true;
}

}  // namespace lf
