// The desktop's runtime permissions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/Permissions.h"

namespace lf {

// Posting notifications needs no runtime permission on the desktop: every check answers
// granted, and a request is answered granted from the next Pump.
class DesktopPermissions final : public Permissions {
 public:
  // The names the callbacks are given.
  static constexpr const char* kNotifications = "notifications";

  bool HasUserAuthorizedPermission(Permission) override { return true; }
  void RequestUserPermission(Permission permission, PermissionCallbacks callbacks) override;
  void Pump() override;

 private:
  std::vector<std::pair<std::string, PermissionCallbacks>> waiting_;
};

}  // namespace lf
