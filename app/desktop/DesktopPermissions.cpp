/*
 * Queues each request and answers it from Pump, so callers don't hear back inside their own call.
 */
#include "app/desktop/DesktopPermissions.h"

namespace lf {

void DesktopPermissions::RequestUserPermission(Permission permission,
                                               PermissionCallbacks callbacks) {
  switch (permission) {
    case Permission::PostNotifications:
      waiting_.emplace_back(kNotifications, std::move(callbacks));
      break;
  }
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
