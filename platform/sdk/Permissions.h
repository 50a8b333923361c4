// Runtime permissions: a check and a request answered through one of three callbacks.
#pragma once

#include <functional>
#include <string>

namespace lf {

struct PermissionCallbacks {
  std::function<void(const std::string& permission)> denied;
  std::function<void(const std::string& permission)> granted;
  std::function<void(const std::string& permission)> deniedAndDontAskAgain;
};

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool HasUserAuthorizedPermission(const std::string& permission) = 0;
  // Returns at once; the answer arrives later through exactly one of the callbacks.
  virtual void RequestUserPermission(const std::string& permission,
                                     PermissionCallbacks callbacks) = 0;

  // Called once per frame on the main thread by the platform services: answers may be
  // delivered here.
  virtual void Pump() {}
};

}  // namespace lf
