// Asks for the permission to post notifications, so that push messages can be shown; the
// answer is only logged.
#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/sdk/Permissions.h"

namespace linefall {

class UserPermission final : public lf::Behaviour {
  LF_COMPONENT(UserPermission)

 public:
  static constexpr lf::Permission kPermission = lf::Permission::PostNotifications;

  void AskRequst();
  // The answers; they only write one log line each, so they may run on any thread.
  static void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
  static void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
  static void PermissionCallbacks_PermissionDeniedAndDontAskAgain(
      const std::string& permissionName);

 private:
  void FirstFrame() override { AskRequst(); }
};

}  // namespace linefall
