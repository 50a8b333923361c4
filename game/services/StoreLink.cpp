/*
 * Joins the two settings into one address, dropping trailing slashes from the base so that the
 * path begins with exactly one.
 */
#include "game/services/StoreLink.h"

#include "platform/app/Settings.h"

namespace linefall {

std::string StoreLink() {
  const auto& settings = lf::Settings::Current();
  std::string base = settings.String("storeUrl");
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/store/apps/details?id=" + settings.String("applicationIdentifier");
}

}  // namespace linefall
