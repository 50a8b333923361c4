// The providers a player of the desktop build uses, installed by the engine at start-up.
#pragma once

#include <filesystem>

#include "platform/sdk/PlatformServices.h"

namespace lf {

struct DesktopServiceOptions {
  std::filesystem::path dataDir;  // analytics.jsonl, the messaging token
  bool headless = true;
};

// http: CurlHttpClient; ads: DesktopAdSdk with the headless presenter (a drawn one replaces it
// through SetPresenter); cloud: DesktopCloudServices over that client; permissions:
// DesktopPermissions; android: none; connectivity: SystemConnectivity.
void InstallDesktopServices(PlatformServices& services, const DesktopServiceOptions& options);

}  // namespace lf
