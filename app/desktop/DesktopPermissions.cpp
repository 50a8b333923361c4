/*
 * Queues permission requests and grants them in the order asked at Pump, outside the request call
 * itself.
 */
#include "app/desktop/DesktopPermissions.h"

namespace lf {

void DesktopPermissions::RequestUserPermission(const std::string& permission,
                                               PermissionCallbacks callbacks) {
  waiting_.emplace_back(permission, std::move(callbacks));
}

void DesktopPermissions::Pump() {
  std::vector<std::pair<std::string, PermissionCallbacks>> answering;
  // Emptied first, so a request made by a callback waits for the next Pump.
  answering.swap(waiting_);
  for (const auto& [permission, callbacks] : answering) {
    if (callbacks.granted) callbacks.granted(permission);
  }
}

}  // namespace lf
