/*
 * Fills the bundle with the desktop's providers, replacing those it held, and leaves the sharing
 * provider untouched.
 */
#include "platform/sdk/DesktopServices.h"

#include "platform/sdk/DesktopAdSdk.h"
#include "platform/sdk/DesktopCloudServices.h"
#include "platform/sdk/DesktopPermissions.h"

namespace lf {

void InstallDesktopServices(PlatformServices& services, const DesktopServiceOptions& options) {
  services.http = std::make_unique<CurlHttpClient>();
  services.ads = std::make_unique<DesktopAdSdk>();
  // The client is passed without ownership, so http must be assigned first; otherwise get() would
  // yield null or the previous client.
  services.cloud = std::make_unique<DesktopCloudServices>(
      DesktopCloudOptions{.dataDir = options.dataDir, .http = services.http.get()});
  services.permissions = std::make_unique<DesktopPermissions>();
  services.android = nullptr;
  services.connectivity = std::make_unique<SystemConnectivity>();
}

}  // namespace lf
