// Runtime permissions: a check and a request answered through one of three callbacks.
#pragma once

#include <functional>
#include <string>

namespace lf {

// What the game may ask the player to allow.
enum class Permission {
  PostNotifications  // show push messages as notifications
};

// Each callback is given the permission by the name the system knows it by.
struct PermissionCallbacks {
  std::function<void(const std::string& permission)> denied;
  std::function<void(const std::string& permission)> granted;
  std::function<void(const std::string& permission)> deniedAndDontAskAgain;
};

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool HasUserAuthorizedPermission(Permission permission) = 0;
  // Returns at once; the answer arrives later through exactly one of the callbacks.
  virtual void RequestUserPermission(Permission permission, PermissionCallbacks callbacks) = 0;

  // Called once per frame on the main thread by the platform services: answers may be
  // delivered here.
  virtual void Pump() {}
};

}  // namespace lf
