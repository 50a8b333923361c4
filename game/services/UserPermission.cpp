/*
 * Asks for one permission on the component's first frame, unless the target brings no permission
 * service or the permission is already held. The three static handlers travel with the request as
 * its callbacks and do nothing but log, so no game state waits for the answer.
 */
#include "game/services/UserPermission.h"

#include "platform/log/Log.h"
#include "platform/sdk/PlatformServices.h"

namespace linefall {

void UserPermission::AskRequst() {
  lf::Permissions* permissions = lf::PlatformServices::Current().permissions.get();
  if (!permissions) return;
  // Leaves before the callbacks are built, so a permission already held writes its own line and
  // none of the handlers' lines.
  if (permissions->HasUserAuthorizedPermission(kPermission)) {
    lf::Log::Info("permission granted!!");
    return;
  }
  lf::PermissionCallbacks callbacks;
  callbacks.denied = &PermissionCallbacks_PermissionDenied;
  callbacks.granted = &PermissionCallbacks_PermissionGranted;
  callbacks.deniedAndDontAskAgain = &PermissionCallbacks_PermissionDeniedAndDontAskAgain;
  permissions->RequestUserPermission(kPermission, std::move(callbacks));
}

void UserPermission::PermissionCallbacks_PermissionGranted(const std::string& permissionName) {
  lf::Log::Info(permissionName + " PermissionCallbacks_PermissionGranted");
}

void UserPermission::PermissionCallbacks_PermissionDenied(const std::string& permissionName) {
  lf::Log::Info(permissionName + " PermissionCallbacks_PermissionDenied");
}

void UserPermission::PermissionCallbacks_PermissionDeniedAndDontAskAgain(
    const std::string& permissionName) {
  lf::Log::Info(permissionName + " PermissionDeniedAndDontAskAgain");
}

}  // namespace linefall
