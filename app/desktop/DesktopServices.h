// The service providers a player of the desktop build uses, put in its platform bundle.
#pragma once

#include <filesystem>

#include "platform/sdk/PlatformServices.h"

namespace lf {

// What the connectivity check logs on the desktop and in the browser, where the blocking
// no-connection pop-up belongs to the phone build alone.
inline constexpr const char* kPlaysOnOfflineNote =
    "Internet checking is only supported on Android.";

struct DesktopServiceOptions {
  std::filesystem::path dataDir;  // analytics.jsonl, the messaging token
  bool headless = true;
  lf::Executor* executor = nullptr;  // the workers of the HTTP client and the cloud services
};

// http: CurlHttpClient; ads: DesktopAdSdk with the drawn presenter (which, headless, closes a
// full-screen advert by itself once its time has run); cloud: DesktopCloudServices over that
// client; permissions: DesktopPermissions; connectivity: SystemConnectivity, which never stops
// play; the note the connectivity check logs: kPlaysOnOfflineNote.
void InstallDesktopServices(PlatformServices& services, const DesktopServiceOptions& options);

}  // namespace lf
