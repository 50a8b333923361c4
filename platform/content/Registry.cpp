/*
 * Looks up registered names: a factory lookup gives a new object that the caller owns, a method
 * lookup a pointer to the registry's own entry, and an unknown name null.
 */
#include "platform/content/Registry.h"

#include "platform/data/DataAsset.h"

namespace lf {

Registry& Registry::Instance() {
  // Each thread has its own registry, so what one thread registers another does not find.
  static thread_local Registry registry;
  return registry;
}

std::unique_ptr<lf::Component> Registry::CreateComponent(std::string_view type) const {
  auto it = components_.find(type);
  return it == components_.end() ? nullptr : it->second();
}

std::unique_ptr<DataAsset> Registry::CreateData(std::string_view type) const {
  auto it = data_.find(type);
  return it == data_.end() ? nullptr : it->second();
}

const Registry::BoundMethod* Registry::FindMethod(std::string_view name) const {
  auto it = methods_.find(name);
  return it == methods_.end() ? nullptr : &it->second;
}

}  // namespace lf
