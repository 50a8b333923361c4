// The rule of the long-lived services: the first of its kind becomes the instance and is kept
// across scene loads; a newcomer, created while an instance lives, destroys its own scene
// object and does nothing else.
//
//   void SoundManager::OnCreate() {
//     if (!ClaimInstance(Instance, *this)) return;
//     ...
//   }
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace lf {

template <class T>
bool ClaimInstance(Ref<T>& instance, T& self) {
  if (instance && instance.get() != &self) {
    self.gameObject().world()->Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  self.gameObject().world()->Keep(self.gameObject());
  return true;
}

}  // namespace lf
