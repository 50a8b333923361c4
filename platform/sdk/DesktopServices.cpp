#include "platform/sdk/DesktopServices.h"

namespace lf {

void InstallDesktopServices(PlatformServices& services, const DesktopServiceOptions&) {
  services.http = std::make_unique<CurlHttpClient>();
}

}  // namespace lf
